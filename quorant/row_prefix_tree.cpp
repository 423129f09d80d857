#include "quorant/row_prefix_tree.h"

#include <algorithm>

#include "quorant/bit_sets.h"
#include "quorant/memory.h"

namespace quorant {

namespace {

// In the root table a row's chain starts with its top-level node only; the search hands the
// deeper nodes down as it goes.
void linkRootChains(RowHeaderTable* header, const RowPrefixTree& tree) {
    for (int32_t p = 0; p < header->entryCount; ++p) header->entries[p].nodeChain = tree.roots[p];
}

void attachItems(const TransposedTable& table, const ItemStatistics& stats, RowPrefixTree& tree) {
    for (int32_t f = 0; f < stats.frequentItemCount; ++f) {
        attachItemToPath(table.rowList[f], table.rowListLength[f], tree, stats.frequentItems[f]);
    }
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

}  // namespace

RowPrefixTree buildRowPrefixTree(LoadedData& loaded, const int32_t* pathOrder) {
    RowPrefixTree tree = createRowPrefixTree(&loaded.header, loaded.rowLists, pathOrder,
                                             loaded.stats.frequentItemCount);
    linkRootChains(&loaded.header, tree);
    attachItems(loaded.rowLists, loaded.stats, tree);
    return tree;
}

// The holding sets number the items in path order: the items of a row set pass through few
// subtrees, so they fill few words of a set.
HoldingSets recordHoldings(const LoadedData& loaded, const int32_t* pathOrder, int32_t numItems) {
    const ItemStatistics& stats = loaded.stats;
    const TransposedTable& table = loaded.rowLists;
    HoldingSets holdings = newHoldingSets(loaded.rows, stats.frequentItemCount, numItems);
    for (int32_t place = 0; place < stats.frequentItemCount; ++place) {
        int32_t f = pathOrder[place];
        holdings.holdingIndex[stats.frequentItems[f]] = place;
        uint64_t* rows = holdings.rowsOfItem.get() + static_cast<size_t>(place) * holdings.rowWords;
        for (int32_t i = 0; i < table.rowListLength[f]; ++i) {
            int32_t row = table.rowList[f][i];
            addToSet(rows, row);
            addToSet(holdings.itemsOfRow.get() + static_cast<size_t>(row) * holdings.itemWords,
                     place);
        }
    }
    return holdings;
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
