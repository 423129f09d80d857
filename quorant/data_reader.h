// Reading the transaction file in one pass: its rows, item supports per class, the frequent
// items and their confidence order.
#pragma once

#include "common/allocation.h"
#include "common/file_owner.h"
#include "common/step_codes.h"
#include "quorant/tables.h"

namespace quorant {

// Where a pass over the data file stands, with the row it read last.
struct TransactionReader {
    common::FileOwner file;
    common::Block<char> block;  // a block of the file, read ahead in one go
    size_t blockStart;  // first byte of the block not yet taken into a line
    size_t blockEnd;
    common::Block<char> line;  // lineBufferSize bytes
    // numItems counters, nonzero only for the items of the last row.
    common::Block<int32_t> occurrence;
    // Distinct nonzero items of the last row, in order of first occurrence.
    common::Block<int32_t> rowItems;
    int32_t rowItemCount;
    int32_t label;
    int32_t lineNumber;  // 1-based line of the file read last, for messages
    int32_t rowsRead;    // data rows read in this pass
};

// What a pass reads: the rows of the data file the arguments name, or of the table in
// memory that stands in for it; its error lines go to out.
struct DataSource {
    const miners::RuleGroupArguments* args;
    const miners::TransactionTable* table;  // none: the data file
    FILE* out;
};

inline int32_t totalRows(const DataSource& source) {
    return source.args->pTrans + source.args->nTrans;
}

// Per-item statistics of the first pass, indexed by item value.
struct ItemStatistics {
    Block<int32_t> itemPosSupport;  // numItems entries
    Block<int32_t> itemNegSupport;  // numItems entries
    Block<int32_t> frequentIndex;   // numItems entries: an item's frequent index, or -1
    int32_t frequentItemCount;
    Block<int32_t> frequentItems;   // frequentItemCount entries, ascending item value
    Block<int32_t> itemOrder;  // the same items by descending confidence, then positive support
    int32_t positiveRows;     // rows of the target class among the rows read
    int32_t negativeRows;
};

// The data rows as the pass read them, so that the loader sorts them from memory instead of
// reading the file again: each row's distinct items, in order of first occurrence, and its
// class. The items of a row mostly ascend in small steps, so kept as step codes
// (common/step_codes.h) a row takes about a byte an item, a sixth of its line.
struct DataRows {
    Block<uint8_t> bytes;  // byteCapacity bytes, grown as rows come in
    size_t byteCapacity;
    // totalRows + 1 entries: row r is bytes[rowStart[r] .. rowStart[r + 1])
    Block<size_t> rowStart;
    Block<bool> positive;  // totalRows entries: the row is of the target class
};

// A walk over the items of one data row.
struct DataRowWalk {
    const uint8_t* next;
    const uint8_t* end;
    uint32_t item;  // the item read last, 0 before the first
};

inline DataRowWalk walkDataRow(const DataRows& rows, int32_t row) {
    const uint8_t* bytes = rows.bytes.get();
    return DataRowWalk{bytes + rows.rowStart[row], bytes + rows.rowStart[row + 1], 0};
}

// Reads the next item into *item; answers false at the end of the row.
inline bool nextRowItem(DataRowWalk& walk, int32_t* item) {
    if (walk.next == walk.end) return false;
    walk.item = common::readStep(walk.item, &walk.next);
    *item = static_cast<int32_t>(walk.item);
    return true;
}

// The reader's buffers, which it owns.
void allocTransactionReader(const DataSource& source, TransactionReader& reader);

// Opens the data file and skips its header; prints the error and answers false when the
// file cannot be opened or has no data marker.
bool beginDataPass(const DataSource& source, TransactionReader& reader);

// Reads the next line holding a token into reader.label and reader.rowItems. Answers false,
// after printing one error line, at the end of the file or on a line the row format rejects.
bool readDataRow(const DataSource& source, TransactionReader& reader);

// The one pass over the file (or over the table in memory, when the source has one): its rows
// into rows, item supports of both classes, then the frequent items and their order. Answers
// false after printing the error when the data break the call's contract.
bool readDataFile(const DataSource& source, TransactionReader& reader, ItemStatistics& stats,
                  DataRows& rows);

// Share of positive rows among the rows holding an item, in double precision.
inline double itemConfidence(int32_t posSupport, int32_t negSupport) {
    return static_cast<double>(posSupport) / (static_cast<double>(posSupport) + negSupport);
}
void orderItemsByConfidence(int32_t* itemOrder, int32_t n, const int32_t* itemPosSupport,
                            const int32_t* itemNegSupport);

}  // namespace quorant
