#include "quorant/row_numbering.h"

#include "common/partition_order.h"
#include "quorant/memory.h"

namespace quorant {

namespace {

// What the second pass notes per provisional row number: kept positive rows are numbered
// 0, 1, ... and kept negative rows pTrans, pTrans + 1, ... in reading order.
struct RowNumbering {
    explicit RowNumbering(int32_t totalRows)
        : frequentCount(common::zeroAllocBlock<int32_t>(totalRows)),
          dataRowIndex(common::zeroAllocBlock<int32_t>(totalRows)),
          rowIdOf(common::zeroAllocBlock<int32_t>(totalRows)),
          order(common::zeroAllocBlock<int32_t>(totalRows)) {}

    common::Block<int32_t> frequentCount;  // m, the row's number of frequent items
    common::Block<int32_t> dataRowIndex;   // the row's index among the data rows of the file
    common::Block<int32_t> rowIdOf;        // the row id that the row finally gets
    common::Block<int32_t> order;          // scratch for sortIndexByKey
};

int32_t rowListCapacity(const ItemStatistics& stats, int32_t frequentIndex) {
    int32_t item = stats.frequentItems[frequentIndex];
    return stats.itemPosSupport[item] + stats.itemNegSupport[item];
}

TransposedTable allocTransposedTable(const ItemStatistics& stats) {
    int32_t n = stats.frequentItemCount;
    Block<int32_t> capacity = allocBlock<int32_t>(n);
    for (int32_t f = 0; f < n; ++f) capacity[f] = rowListCapacity(stats, f);
    return newTransposedTable(capacity.get(), n);
}

// Gives a kept row its provisional number and notes its m and data row under it.
void keepRow(LoadedRows& loaded, bool positive, int32_t dataRow, int32_t m, RowNumbering& rows) {
    int32_t number = positive ? loaded.posCount++ : loaded.pTrans + loaded.negCount++;
    rows.frequentCount[number] = m;
    rows.dataRowIndex[number] = dataRow;
}

int32_t frequentItemsOfRow(const ItemStatistics& stats, const DataRows& data, int32_t dataRow) {
    DataRowWalk walk = walkDataRow(data, dataRow);
    int32_t m = 0;
    for (int32_t item = 0; nextRowItem(walk, &item);) {
        if (stats.frequentIndex[item] != -1) ++m;
    }
    return m;
}

// Sorts a data row into set aside, kept or dropped. A row holding every frequent item holds
// every item set, so it is counted in the table's supports instead of entering the tree.
void classifyRow(LoadedData& loaded, const DataRows& data, int32_t dataRow, RowNumbering& rows) {
    int32_t m = frequentItemsOfRow(loaded.stats, data, dataRow);
    bool positive = data.positive[dataRow];
    LoadedRows& kept = loaded.rows;
    if (m == loaded.stats.frequentItemCount) {
        ++(positive ? loaded.header.posSupport : loaded.header.negSupport);
        kept.setAsideRows[kept.setAsideCount++] = dataRow;
    } else if (!positive || m >= 2) {
        keepRow(kept, positive, dataRow, m, rows);
    }
}

void classifyRows(LoadedData& loaded, const DataRows& data, RowNumbering& rows) {
    loaded.rows.setAsideRows = zeroAllocBlock<int32_t>(loaded.rows.totalRows);
    for (int32_t row = 0; row < loaded.rows.totalRows; ++row) classifyRow(loaded, data, row, rows);
}

// Within each class, row ids follow ascending m; the partition ordering settles equal m.
void numberClass(LoadedRows& loaded, RowNumbering& rows, int32_t firstNumber, int32_t count) {
    for (int32_t r = 0; r < count; ++r) rows.order[r] = firstNumber + r;
    common::sortIndexByKey(rows.order.get(), count, rows.frequentCount.get());
    for (int32_t r = 0; r < count; ++r) {
        int32_t number = rows.order[r];
        rows.rowIdOf[number] = firstNumber + r;
        loaded.rowLineIndex[firstNumber + r] = rows.dataRowIndex[number];
    }
}

void numberRows(LoadedRows& loaded, RowNumbering& rows) {
    loaded.rowLineIndex = zeroAllocBlock<int32_t>(loaded.totalRows);
    numberClass(loaded, rows, 0, loaded.posCount);
    numberClass(loaded, rows, loaded.pTrans, loaded.negCount);
}

void setRootEntry(RowHeaderTable& header, int32_t position, int32_t rowId, int32_t m) {
    header.entries[position].rowId = rowId;
    header.entries[position].itemCount = m;
    header.positionOfRow[rowId] = position;
}

// Positive rows first, so positions ascend with row ids.
void fillRootTable(const LoadedRows& loaded, const RowNumbering& rows, RowHeaderTable& header) {
    int32_t posCount = loaded.posCount;
    for (int32_t number = 0; number < posCount; ++number) {
        int32_t id = rows.rowIdOf[number];
        setRootEntry(header, id, id, rows.frequentCount[number]);
    }
    for (int32_t q = 0; q < loaded.negCount; ++q) {
        int32_t number = loaded.pTrans + q;
        int32_t id = rows.rowIdOf[number];
        setRootEntry(header, posCount + id - loaded.pTrans, id, rows.frequentCount[number]);
    }
    header.entryCount = posCount + loaded.negCount;
    header.posEntryCount = posCount;
}

// Enters the row ids first .. first + count - 1 in the lists of their frequent items.
void enterRowsInLists(LoadedData& loaded, const DataRows& data, int32_t first, int32_t count) {
    TransposedTable& table = loaded.rowLists;
    for (int32_t id = first; id < first + count; ++id) {
        DataRowWalk walk = walkDataRow(data, loaded.rows.rowLineIndex[id]);
        for (int32_t item = 0; nextRowItem(walk, &item);) {
            int32_t f = loaded.stats.frequentIndex[item];
            if (f != -1) table.rowList[f][table.rowListLength[f]++] = static_cast<int16_t>(id);
        }
    }
}

// Taken by ascending row id, the rows leave every list ascending. Each list has room for
// every data row holding its item.
void fillRowLists(LoadedData& loaded, const DataRows& data) {
    enterRowsInLists(loaded, data, 0, loaded.rows.posCount);
    enterRowsInLists(loaded, data, loaded.rows.pTrans, loaded.rows.negCount);
}

// Sorts the data rows into set aside, kept and dropped, numbers the kept ones and fills the
// root table and the transposed table with them.
void sortDataRows(LoadedData& loaded, const DataRows& data) {
    RowNumbering rows(loaded.rows.totalRows);
    classifyRows(loaded, data, rows);
    numberRows(loaded.rows, rows);
    fillRootTable(loaded.rows, rows, loaded.header);
    fillRowLists(loaded, data);
}

// The file's one pass; the reader's buffers go as it ends.
bool readWithReader(const DataSource& source, ItemStatistics& stats, DataRows& data) {
    TransactionReader reader;
    allocTransactionReader(source, reader);
    return readDataFile(source, reader, stats, data);
}

}  // namespace

std::optional<LoadedData> loadData(const DataSource& source) {
    int32_t total = totalRows(source);
    LoadedData loaded{};
    loaded.rows.totalRows = total;
    loaded.rows.pTrans = source.args->pTrans;
    loaded.header = newRowHeaderTable(total, total);
    DataRows data = {};
    if (!readWithReader(source, loaded.stats, data)) return std::nullopt;
    loaded.rowLists = allocTransposedTable(loaded.stats);
    sortDataRows(loaded, data);
    return loaded;
}

}  // namespace quorant
