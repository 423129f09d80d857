#include "quorant/row_prefix_tree.h"

#include <algorithm>
#include <cstdlib>

#include "common/partition_order.h"
#include "quorant/bit_sets.h"
#include "quorant/call_error.h"
#include "quorant/data_reader.h"
#include "quorant/memory.h"
#include "quorant/topk_seeding.h"

namespace quorant {

namespace {

// What the second pass notes per provisional row number: kept positive rows are numbered
// 0, 1, ... and kept negative rows pTrans, pTrans + 1, ... in reading order.
struct RowNumbering {
    explicit RowNumbering(const RunContext& run)
        : frequentCount(common::zeroAllocBlock<int32_t>(run.totalRows)),
          dataRowIndex(common::zeroAllocBlock<int32_t>(run.totalRows)),
          rowIdOf(common::zeroAllocBlock<int32_t>(run.totalRows)),
          order(common::zeroAllocBlock<int32_t>(run.totalRows)) {}

    common::Block<int32_t> frequentCount;  // m, the row's number of frequent items
    common::Block<int32_t> dataRowIndex;   // the row's index among the data rows of the file
    common::Block<int32_t> rowIdOf;        // the row id that the row finally gets
    common::Block<int32_t> order;          // scratch for sortIndexByKey
};

int32_t rowListCapacity(const ItemStatistics& stats, int32_t frequentIndex) {
    int32_t item = stats.frequentItems[frequentIndex];
    return stats.itemPosSupport[item] + stats.itemNegSupport[item];
}

TransposedTable allocTransposedTable(const RunContext& run, const ItemStatistics& stats) {
    int32_t n = run.frequentItemCount;
    Block<int32_t> capacity = allocBlock<int32_t>(n);
    for (int32_t f = 0; f < n; ++f) capacity[f] = rowListCapacity(stats, f);
    return newTransposedTable(capacity.get(), n);
}

// Gives a kept row its provisional number and notes its m and data row under it.
void keepRow(RunContext& run, bool positive, int32_t dataRow, int32_t m, RowNumbering& rows) {
    int32_t number = positive ? run.posCount++ : run.args.pTrans + run.negCount++;
    rows.frequentCount[number] = m;
    rows.dataRowIndex[number] = dataRow;
}

int32_t frequentItemsOfRow(const RunContext& run, const DataRows& data, int32_t dataRow) {
    DataRowWalk walk = walkDataRow(data, dataRow);
    int32_t m = 0;
    for (int32_t item = 0; nextRowItem(walk, &item);) {
        if (run.frequentIndex[item] != -1) ++m;
    }
    return m;
}

// Sorts a data row into set aside, kept or dropped. A row holding every frequent item holds
// every item set, so it is counted in the table's supports instead of entering the tree.
void classifyRow(RunContext& run, const DataRows& data, int32_t dataRow, RowNumbering& rows,
                 RowHeaderTable* header) {
    int32_t m = frequentItemsOfRow(run, data, dataRow);
    bool positive = data.positive[dataRow];
    if (m == run.frequentItemCount) {
        ++(positive ? header->posSupport : header->negSupport);
        run.setAsideRows[run.setAsideCount++] = dataRow;
    } else if (!positive || m >= 2) {
        keepRow(run, positive, dataRow, m, rows);
    }
}

void classifyRows(RunContext& run, const DataRows& data, RowNumbering& rows,
                  RowHeaderTable* header) {
    run.setAsideRows = zeroAllocBlock<int32_t>(run.totalRows);
    for (int32_t row = 0; row < run.totalRows; ++row) classifyRow(run, data, row, rows, header);
}

// Within each class, row ids follow ascending m; the partition ordering settles equal m.
void numberClass(RunContext& run, RowNumbering& rows, int32_t firstNumber, int32_t count) {
    for (int32_t r = 0; r < count; ++r) rows.order[r] = firstNumber + r;
    common::sortIndexByKey(rows.order.get(), count, rows.frequentCount.get());
    for (int32_t r = 0; r < count; ++r) {
        int32_t number = rows.order[r];
        rows.rowIdOf[number] = firstNumber + r;
        run.rowLineIndex[firstNumber + r] = rows.dataRowIndex[number];
    }
}

void numberRows(RunContext& run, RowNumbering& rows) {
    run.rowLineIndex = zeroAllocBlock<int32_t>(run.totalRows);
    numberClass(run, rows, 0, run.posCount);
    numberClass(run, rows, run.args.pTrans, run.negCount);
}

void setRootEntry(RowHeaderTable* header, int32_t position, int32_t rowId, int32_t m) {
    header->entries[position].rowId = rowId;
    header->entries[position].itemCount = m;
    header->positionOfRow[rowId] = position;
}

// Positive rows first, so positions ascend with row ids.
void fillRootTable(const RunContext& run, const RowNumbering& rows, RowHeaderTable* header) {
    int32_t posCount = run.posCount;
    for (int32_t number = 0; number < posCount; ++number) {
        int32_t id = rows.rowIdOf[number];
        setRootEntry(header, id, id, rows.frequentCount[number]);
    }
    for (int32_t q = 0; q < run.negCount; ++q) {
        int32_t number = run.args.pTrans + q;
        int32_t id = rows.rowIdOf[number];
        setRootEntry(header, posCount + id - run.args.pTrans, id, rows.frequentCount[number]);
    }
    header->entryCount = posCount + run.negCount;
    header->posEntryCount = posCount;
}

// Enters the row ids first .. first + count - 1 in the lists of their frequent items.
void enterRowsInLists(const RunContext& run, const DataRows& data, int32_t first, int32_t count,
                      TransposedTable& table) {
    for (int32_t id = first; id < first + count; ++id) {
        DataRowWalk walk = walkDataRow(data, run.rowLineIndex[id]);
        for (int32_t item = 0; nextRowItem(walk, &item);) {
            int32_t f = run.frequentIndex[item];
            if (f != -1) table.rowList[f][table.rowListLength[f]++] = static_cast<int16_t>(id);
        }
    }
}

// Taken by ascending row id, the rows leave every list ascending. Each list has room for
// every data row holding its item.
void fillRowLists(const RunContext& run, const DataRows& data, TransposedTable& table) {
    enterRowsInLists(run, data, 0, run.posCount, table);
    enterRowsInLists(run, data, run.args.pTrans, run.negCount, table);
}

// Sorts the data rows into set aside, kept and dropped, numbers the kept ones and fills the
// root table and the transposed table with them.
void sortDataRows(RunContext& run, const DataRows& data, RowHeaderTable* header,
                  TransposedTable& table) {
    RowNumbering rows(run);
    classifyRows(run, data, rows, header);
    numberRows(run, rows);
    fillRootTable(run, rows, header);
    fillRowLists(run, data, table);
}

// The holding sets number the items in path order: the items of a row set pass through few
// subtrees, so they fill few words of a set.
void recordHoldings(RunContext& run, const TransposedTable& table, const ItemStatistics& stats,
                    const int32_t* pathOrder) {
    allocHoldingSets(run);
    for (int32_t place = 0; place < run.frequentItemCount; ++place) {
        int32_t f = pathOrder[place];
        run.holdingIndex[stats.frequentItems[f]] = place;
        uint64_t* rows = run.rowsOfItem.get() + static_cast<size_t>(place) * run.rowWords;
        for (int32_t i = 0; i < table.rowListLength[f]; ++i) {
            int32_t row = table.rowList[f][i];
            addToSet(rows, row);
            addToSet(run.itemsOfRow.get() + static_cast<size_t>(row) * run.itemWords, place);
        }
    }
}

// In the root table a row's chain starts with its top-level node only; the search hands the
// deeper nodes down as it goes.
void linkRootChains(RowHeaderTable* header, const RowPrefixTree& tree) {
    for (int32_t p = 0; p < header->entryCount; ++p) header->entries[p].nodeChain = tree.roots[p];
}

void attachItems(const RunContext& run, const TransposedTable& table, const ItemStatistics& stats,
                 RowPrefixTree& tree) {
    for (int32_t f = 0; f < run.frequentItemCount; ++f) {
        attachItemToPath(table.rowList[f], table.rowListLength[f], tree, stats.frequentItems[f]);
    }
}

RowPrefixTree buildTree(RunContext& run, RowHeaderTable* header, const TransposedTable& table,
                        const ItemStatistics& stats) {
    allocRuleGroupStore(run);
    Block<int32_t> pathOrder = listsInPathOrder(table, run.frequentItemCount);
    recordHoldings(run, table, stats, pathOrder.get());
    RowPrefixTree tree = createRowPrefixTree(header, table, pathOrder.get(), run.frequentItemCount);
    seedTopKLists(run, stats, table);
    linkRootChains(header, tree);
    attachItems(run, table, stats, tree);
    return tree;
}

void appendNodeItem(RowTreeNode* node, int32_t item) { node->items[node->itemCount++] = item; }

// The child of node whose row stands at the given position, or the last child before it.
RowTreeNode* childAtOrBefore(const RowTreeNode* node, int32_t position, const int32_t* positionOf) {
    RowTreeNode* c = node->firstChild;
    while (c->nextSibling != nullptr && positionOf[c->nextSibling->rowId] <= position) {
        c = c->nextSibling;
    }
    return c;
}

// Row ids ascend with positions, so ordering the lists by their rows orders their paths
// depth first, with siblings by ascending position.
bool listBefore(const TransposedTable& table, int32_t a, int32_t b) {
    const int16_t* x = table.rowList[a];
    const int16_t* y = table.rowList[b];
    return std::lexicographical_compare(x, x + table.rowListLength[a], y,
                                        y + table.rowListLength[b]);
}

int32_t sharedPrefixLength(const TransposedTable& table, int32_t a, int32_t b) {
    int32_t n = std::min(table.rowListLength[a], table.rowListLength[b]);
    int32_t d = 0;
    while (d < n && table.rowList[a][d] == table.rowList[b][d]) ++d;
    return d;
}

// Each list adds a node for every row after the prefix it shares with the list before it.
int32_t countNodes(const TransposedTable& table, const int32_t* order, int32_t listCount) {
    int32_t nodes = 0;
    for (int32_t i = 0; i < listCount; ++i) {
        int32_t shared = i == 0 ? 0 : sharedPrefixLength(table, order[i - 1], order[i]);
        nodes += table.rowListLength[order[i]] - shared;
    }
    return nodes;
}

// The next node of the block, as the last child of parent (after previousSibling when it has
// children already) or as a top-level node.
RowTreeNode* appendNode(RowPrefixTree& tree, int16_t row, RowTreeNode* parent,
                        RowTreeNode* previousSibling) {
    RowTreeNode* node = &tree.nodes[tree.nodeCount++];
    *node = RowTreeNode{row, 0, 0, nullptr, nullptr, nullptr, nullptr};
    if (previousSibling != nullptr) {
        previousSibling->nextSibling = node;
    } else if (parent != nullptr) {
        parent->firstChild = node;
    } else {
        tree.roots[tree.header->positionOfRow[row]] = node;
    }
    return node;
}

// Lists taken in path order only ever extend the path of the list before them, so the nodes
// come out in depth-first order. path[d] is the node at depth d of the latest list.
void insertPathsInOrder(const TransposedTable& table, const int32_t* order, int32_t listCount,
                        RowPrefixTree& tree) {
    Block<RowTreeNode*> path = allocBlock<RowTreeNode*>(tree.rootCount + 1);
    int32_t previousLength = 0;
    for (int32_t i = 0; i < listCount; ++i) {
        const int16_t* list = table.rowList[order[i]];
        int32_t n = table.rowListLength[order[i]];
        int32_t shared = i == 0 ? 0 : sharedPrefixLength(table, order[i - 1], order[i]);
        for (int32_t d = shared; d < n; ++d) {
            // Top-level nodes stand alone; below, where the lists part, the latest node at
            // this depth is the last child so far of the same parent.
            RowTreeNode* parent = d == 0 ? nullptr : path[d - 1];
            bool sibling = d > 0 && d == shared && d < previousLength;
            path[d] = appendNode(tree, list[d], parent, sibling ? path[d] : nullptr);
        }
        for (int32_t d = 0; d < n; ++d) ++path[d]->count;
        previousLength = n;
    }
}

void giveNodesItemRoom(RowPrefixTree& tree) {
    int64_t total = 0;
    for (int32_t i = 0; i < tree.nodeCount; ++i) total += tree.nodes[i].count;
    tree.itemBlock = allocWrittenBlock<int32_t>(total);
    int32_t* next = tree.itemBlock.get();
    for (int32_t i = 0; i < tree.nodeCount; ++i) {
        tree.nodes[i].items = next;
        next += tree.nodes[i].count;
    }
}

// The file's one pass; the reader's buffers go as it ends.
bool readWithReader(RunContext& run, ItemStatistics& stats, DataRows& data) {
    TransactionReader reader;
    allocTransactionReader(run, reader);
    return readDataFile(run, reader, stats, data);
}

// The file's one pass, then the rows numbered and transposed from memory. The data rows
// live only in here: they go before the tree, the run's largest table, is built.
bool readAndTransposeRows(RunContext& run, RowHeaderTable* header, ItemStatistics& stats,
                          TransposedTable& table) {
    DataRows data = {};
    if (!readWithReader(run, stats, data)) return false;
    table = allocTransposedTable(run, stats);
    sortDataRows(run, data, header, table);
    return true;
}

}  // namespace

std::optional<RowPrefixTree> buildRowPrefixTree(RunContext& run, RowHeaderTable* header) {
    ItemStatistics stats = {};
    TransposedTable table = {};
    if (!readAndTransposeRows(run, header, stats, table)) return std::nullopt;
    return buildTree(run, header, table, stats);
}

Block<int32_t> listsInPathOrder(const TransposedTable& table, int32_t listCount) {
    Block<int32_t> order = allocBlock<int32_t>(listCount);
    for (int32_t f = 0; f < listCount; ++f) order[f] = f;
    std::sort(order.get(), order.get() + listCount,
              [&table](int32_t a, int32_t b) { return listBefore(table, a, b); });
    return order;
}

RowPrefixTree createRowPrefixTree(const RowHeaderTable* header, const TransposedTable& table,
                                  const int32_t* pathOrder, int32_t listCount) {
    RowPrefixTree tree{};
    tree.rootCount = header->entryCount;
    tree.header = header;
    tree.roots = zeroAllocBlock<RowTreeNode*>(header->entryCount);
    tree.nodes = allocWrittenBlock<RowTreeNode>(countNodes(table, pathOrder, listCount));
    insertPathsInOrder(table, pathOrder, listCount, tree);
    giveNodesItemRoom(tree);
    return tree;
}

void attachItemToPath(const int16_t* list, int32_t n, RowPrefixTree& tree, int32_t item) {
    if (n < 1) return;
    const int32_t* positionOf = tree.header->positionOfRow.get();
    RowTreeNode* node = tree.roots[positionOf[list[0]]];
    appendNodeItem(node, item);
    for (int32_t i = 1; i < n; ++i) {
        node = childAtOrBefore(node, positionOf[list[i]], positionOf);
        appendNodeItem(node, item);
    }
}

}  // namespace quorant
