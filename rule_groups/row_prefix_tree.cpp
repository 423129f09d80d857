#include "rule_groups/row_prefix_tree.h"

#include <algorithm>
#include <cstdlib>

#include "common/partition_order.h"
#include "rule_groups/call_error.h"
#include "rule_groups/data_reader.h"
#include "rule_groups/topk_seeding.h"
#include "rule_groups/memory.h"

namespace rule_groups {

namespace {

// What the second pass notes per provisional row number: kept positive rows are numbered
// 0, 1, ... and kept negative rows pTrans, pTrans + 1, ... in reading order.
struct RowNumbering {
    int32_t* frequentCount;  // m, the row's number of frequent items
    int32_t* dataRowIndex;   // the row's index among the data rows of the file
    int32_t* rowIdOf;        // the row id that the row finally gets
    int32_t* order;          // scratch for sortIndexByKey
};

void allocRowNumbering(const RunContext& run, RowNumbering& rows) {
    size_t bytes = sizeof(int32_t) * run.totalRows;
    rows.frequentCount = static_cast<int32_t*>(zeroAllocOrExit(bytes));
    rows.dataRowIndex = static_cast<int32_t*>(zeroAllocOrExit(bytes));
    rows.rowIdOf = static_cast<int32_t*>(zeroAllocOrExit(bytes));
    rows.order = static_cast<int32_t*>(zeroAllocOrExit(bytes));
}

void freeRowNumbering(RowNumbering& rows) {
    std::free(rows.frequentCount);
    std::free(rows.dataRowIndex);
    std::free(rows.rowIdOf);
    std::free(rows.order);
}

int32_t rowListCapacity(const ItemStatistics& stats, int32_t frequentIndex) {
    int32_t item = stats.frequentItems[frequentIndex];
    return stats.itemPosSupport[item] + stats.itemNegSupport[item];
}

void allocTransposedTable(const RunContext& run, TransposedTable& table,
                          const ItemStatistics& stats) {
    int32_t n = run.frequentItemCount;
    table.rowList = zeroArray<int16_t*>(n);
    table.rowListLength = zeroArray<int16_t>(n);
    for (int32_t f = 0; f < n; ++f) {
        size_t bytes = sizeof(int16_t) * rowListCapacity(stats, f);
        table.rowList[f] = static_cast<int16_t*>(allocOrExit(bytes));
    }
}

void freeTransposedTable(const RunContext& run, TransposedTable& table) {
    if (table.rowList != nullptr) {
        for (int32_t f = 0; f < run.frequentItemCount; ++f) std::free(table.rowList[f]);
    }
    std::free(table.rowList);
    std::free(table.rowListLength);
}

// The first pass settled the class counts and each item's rows; a second pass that finds
// more has read a file that changed in between, and must not write past the tables.
bool reportChangedFile(const RunContext& run) {
    printRuleError("Error: %s: changed while being read\n", run.datafile);
    return false;
}

// Gives a kept row its provisional number and enters it in the lists of its frequent items.
bool keepRow(RunContext& run, const TransactionReader& reader, const ItemStatistics& stats,
             bool positive, int32_t m, int32_t dataRow, TransposedTable& table,
             RowNumbering& rows) {
    int32_t number;
    if (positive) {
        if (run.posCount >= run.pTrans) return reportChangedFile(run);
        number = run.posCount++;
    } else {
        if (run.negCount >= run.nTrans) return reportChangedFile(run);
        number = run.pTrans + run.negCount++;
    }
    rows.frequentCount[number] = m;
    rows.dataRowIndex[number] = dataRow;
    for (int32_t i = 0; i < reader.rowItemCount; ++i) {
        int32_t f = run.frequentIndex[reader.rowItems[i]];
        if (f == -1) continue;
        if (table.rowListLength[f] >= rowListCapacity(stats, f)) return reportChangedFile(run);
        table.rowList[f][table.rowListLength[f]++] = static_cast<int16_t>(number);
    }
    return true;
}

// Sorts the row just read into set aside, kept or dropped. A row holding every frequent item
// holds every item set, so it is counted in the table's supports instead of entering the tree.
bool classifyRow(RunContext& run, const TransactionReader& reader, const ItemStatistics& stats,
                 int32_t dataRow, TransposedTable& table, RowNumbering& rows,
                 RowHeaderTable* header) {
    int32_t m = 0;
    for (int32_t i = 0; i < reader.rowItemCount; ++i) {
        if (run.frequentIndex[reader.rowItems[i]] != -1) ++m;
    }
    bool positive = reader.label == run.classlabel;
    if (m == run.frequentItemCount) {
        ++(positive ? header->posSupport : header->negSupport);
        run.setAsideRows[run.setAsideCount++] = dataRow;
        return true;
    }
    if (positive && m < 2) return true;
    return keepRow(run, reader, stats, positive, m, dataRow, table, rows);
}

// Second pass over the data file.
bool classifyRows(RunContext& run, TransactionReader& reader, const ItemStatistics& stats,
                  TransposedTable& table, RowNumbering& rows, RowHeaderTable* header) {
    run.setAsideRows = zeroArray<int32_t>(run.totalRows);
    if (!beginDataPass(run, reader)) return false;
    bool ok = true;
    for (int32_t row = 0; ok && row < run.totalRows; ++row) {
        ok = readDataRow(run, reader) && classifyRow(run, reader, stats, row, table, rows, header);
    }
    endDataPass(reader);
    return ok;
}

// Within each class, row ids follow ascending m; the partition ordering settles equal m.
void numberClass(RunContext& run, RowNumbering& rows, int32_t firstNumber, int32_t count) {
    for (int32_t r = 0; r < count; ++r) rows.order[r] = firstNumber + r;
    sortIndexByKey(rows.order, count, rows.frequentCount);
    for (int32_t r = 0; r < count; ++r) {
        int32_t number = rows.order[r];
        rows.rowIdOf[number] = firstNumber + r;
        run.rowLineIndex[firstNumber + r] = rows.dataRowIndex[number];
    }
}

void numberRows(RunContext& run, RowNumbering& rows) {
    run.rowLineIndex = zeroArray<int32_t>(run.totalRows);
    numberClass(run, rows, 0, run.posCount);
    numberClass(run, rows, run.pTrans, run.negCount);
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
        int32_t number = run.pTrans + q;
        int32_t id = rows.rowIdOf[number];
        setRootEntry(header, posCount + id - run.pTrans, id, rows.frequentCount[number]);
    }
    header->entryCount = posCount + run.negCount;
    header->posEntryCount = posCount;
}

void insertItemPaths(const RunContext& run, TransposedTable& table, const RowNumbering& rows,
                     RowPrefixTree* tree) {
    for (int32_t f = 0; f < run.frequentItemCount; ++f) {
        int16_t* list = table.rowList[f];
        int32_t n = table.rowListLength[f];
        for (int32_t i = 0; i < n; ++i) list[i] = static_cast<int16_t>(rows.rowIdOf[list[i]]);
        sortRowIds(list, 0, n - 1);
        insertRowPath(list, n, 1, tree);
    }
}

// In the root table a row's chain starts with its top-level node only; the search hands the
// deeper nodes down as it goes.
void linkRootChains(RowHeaderTable* header, RowPrefixTree* tree) {
    for (int32_t p = 0; p < header->entryCount; ++p) header->entries[p].nodeChain = tree->roots[p];
}

int32_t* allocNodeItems(const RowTreeNode* node) { return allocArray<int32_t>(node->count); }

void allocateTreeItemLists(RowPrefixTree* tree) {
    for (int32_t p = 0; p < tree->rootCount; ++p) {
        RowTreeNode* root = tree->roots[p];
        if (root == nullptr) continue;
        root->items = allocNodeItems(root);
        allocateNodeItemLists(root->firstChild);
    }
}

void attachItems(const RunContext& run, const TransposedTable& table, const ItemStatistics& stats,
                 RowPrefixTree* tree) {
    for (int32_t f = 0; f < run.frequentItemCount; ++f) {
        attachItemToPath(table.rowList[f], table.rowListLength[f], tree, stats.frequentItems[f]);
    }
}

RowPrefixTree* buildTree(RunContext& run, RowHeaderTable* header, TransposedTable& table,
                         RowNumbering& rows, const ItemStatistics& stats) {
    numberRows(run, rows);
    fillRootTable(run, rows, header);
    allocRuleGroupStore(run);
    RowPrefixTree* tree = createRowPrefixTree(header);
    insertItemPaths(run, table, rows, tree);
    seedTopKLists(run, stats, table);
    linkRootChains(header, tree);
    allocateTreeItemLists(tree);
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

// One step of insertRowPath: the child of current for row r, made when missing.
RowTreeNode* descendToRow(RowTreeNode* current, int16_t r, int32_t increment,
                          const int32_t* positionOf) {
    int32_t position = positionOf[r];
    RowTreeNode* c = current->firstChild;
    if (c == nullptr || positionOf[c->rowId] > position) {
        current->firstChild = createRowTreeNode(r, increment, current, c);
        return current->firstChild;
    }
    c = childAtOrBefore(current, position, positionOf);
    if (c->rowId == r) {
        c->count += increment;
        return c;
    }
    c->nextSibling = createRowTreeNode(r, increment, c->parent, c->nextSibling);
    return c->nextSibling;
}

}  // namespace

RowPrefixTree* buildRowPrefixTree(RunContext& run, RowHeaderTable* header) {
    TransactionReader reader;
    allocTransactionReader(run, reader);
    ItemStatistics stats = {};
    TransposedTable table = {};
    RowNumbering rows = {};
    RowPrefixTree* tree = nullptr;
    if (readItemStatistics(run, reader, stats)) {
        allocTransposedTable(run, table, stats);
        allocRowNumbering(run, rows);
        if (classifyRows(run, reader, stats, table, rows, header)) {
            tree = buildTree(run, header, table, rows, stats);
        }
    }
    freeRowNumbering(rows);
    freeTransposedTable(run, table);
    freeItemStatistics(stats);
    freeTransactionReader(reader);
    return tree;
}

void sortIndexByKey(int32_t* indexes, int32_t n, const int32_t* key) {
    common::partitionOrder(indexes, n, [key](int32_t x, int32_t p) { return key[x] <= key[p]; });
}

void sortRowIds(int16_t* list, int32_t first, int32_t last) {
    if (last > first) std::sort(list + first, list + last + 1);
}

RowPrefixTree* createRowPrefixTree(RowHeaderTable* header) {
    auto* tree = static_cast<RowPrefixTree*>(allocOrExit(sizeof(RowPrefixTree)));
    tree->rootCount = header->entryCount;
    tree->header = header;
    tree->roots = zeroArray<RowTreeNode*>(tree->rootCount);
    return tree;
}

void freeRowPrefixTree(RowPrefixTree* tree) {
    if (tree == nullptr) return;
    for (int32_t p = 0; p < tree->rootCount; ++p) {
        RowTreeNode* root = tree->roots[p];
        if (root == nullptr) continue;
        freeRowSubtree(root->firstChild);
        freeRowSubtree(root->nextSibling);
        std::free(root->items);
        std::free(root);
    }
    std::free(tree->roots);
    std::free(tree);
}

RowTreeNode* createRowTreeNode(int16_t rowId, int32_t count, RowTreeNode* parent,
                               RowTreeNode* nextSibling) {
    auto* node = static_cast<RowTreeNode*>(allocOrExit(sizeof(RowTreeNode)));
    node->rowId = rowId;
    node->itemCount = 0;
    node->count = count;
    node->parent = parent;
    node->nextSibling = nextSibling;
    node->firstChild = nullptr;
    node->nodeLink = nullptr;
    node->items = nullptr;
    return node;
}

void freeRowSubtree(RowTreeNode* node) {
    // Seen as a binary tree (first child left, next sibling right), rotating each left child
    // above its parent until none is left frees every node without a stack: paths can be as
    // deep as the rows are many, too deep to recurse on a host's thread.
    while (node != nullptr) {
        RowTreeNode* child = node->firstChild;
        if (child != nullptr) {
            node->firstChild = child->nextSibling;
            child->nextSibling = node;
            node = child;
        } else {
            RowTreeNode* next = node->nextSibling;
            std::free(node->items);
            std::free(node);
            node = next;
        }
    }
}

void insertRowPath(const int16_t* list, int32_t n, int32_t increment, RowPrefixTree* tree) {
    if (n < 1) return;
    const int32_t* positionOf = tree->header->positionOfRow;
    RowTreeNode*& top = tree->roots[positionOf[list[0]]];
    if (top == nullptr) {
        top = createRowTreeNode(list[0], increment, nullptr, nullptr);
    } else {
        top->count += increment;
    }
    RowTreeNode* current = top;
    for (int32_t i = 1; i < n; ++i) current = descendToRow(current, list[i], increment, positionOf);
}

void allocateNodeItemLists(RowTreeNode* node) {
    // Preorder walk over the parent links, so that deep paths need no stack.
    if (node == nullptr) return;
    const RowTreeNode* stop = node->parent;
    RowTreeNode* x = node;
    while (x != nullptr) {
        x->items = allocNodeItems(x);
        if (x->firstChild != nullptr) {
            x = x->firstChild;
            continue;
        }
        while (x != nullptr && x->nextSibling == nullptr) {
            x = x->parent;
            if (x == stop) return;
        }
        if (x != nullptr) x = x->nextSibling;
    }
}

void attachItemToPath(const int16_t* list, int32_t n, RowPrefixTree* tree, int32_t item) {
    if (n < 1) return;
    const int32_t* positionOf = tree->header->positionOfRow;
    RowTreeNode* node = tree->roots[positionOf[list[0]]];
    appendNodeItem(node, item);
    for (int32_t i = 1; i < n; ++i) {
        node = childAtOrBefore(node, positionOf[list[i]], positionOf);
        appendNodeItem(node, item);
    }
}

}  // namespace rule_groups
