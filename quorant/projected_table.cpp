#include "quorant/projected_table.h"

#include <algorithm>
#include <cstring>

#include "quorant/bit_sets.h"
#include "quorant/topk_lists.h"

namespace quorant {

namespace {

// A node enters a chain at its head, so the visiting order fixes the order of each chain
// and with it the order of a stored group's items.
void linkIntoChain(RowTreeNode* node, RowHeaderTable* table) {
    RowHeaderEntry& entry = table->entries[table->positionOfRow[node->rowId]];
    node->nodeLink = entry.nodeChain;
    entry.nodeChain = node;
}

// Links, below every node of the chain, the first node of each path whose row passes the
// test; the paths below a linked node are left to it.
template <typename RowTest>
void linkFirstNodesBelow(RowTreeNode* first, RowHeaderTable* table, const RowTest& passes) {
    for (RowTreeNode* z = first; z; z = z->nextSibling) {
        if (passes(z->rowId)) {
            linkIntoChain(z, table);
        } else if (z->firstChild) {
            linkFirstNodesBelow(z->firstChild, table, passes);
        }
    }
}

template <typename RowTest>
void linkFirstNodesBelowChain(RowTreeNode* chain, RowHeaderTable* table, const RowTest& passes) {
    for (RowTreeNode* x = chain; x; x = x->nodeLink)
        linkFirstNodesBelow(x->firstChild, table, passes);
}

// How many of the new row set's items each later row holds.
SET_HELPER void tallySharedItems(SearchContext& search, int32_t position,
                                 const RowHeaderTable* table) {
    const HoldingSets& holdings = *search.holdings;
    int32_t* tally = search.rowTally.get();
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        const uint64_t* held =
            holdings.itemsOfRow.get() + static_cast<size_t>(row) * holdings.itemWords;
        tally[row] = sharedCount(search.chainWords, held);
    }
}

void markChildPositives(SearchContext& search, const RowHeaderTable* child) {
    uint64_t* positives = search.childPositives.get();
    std::memset(positives, 0, sizeof(uint64_t) * search.holdings->rowWords);
    for (int32_t e = 0; e < child->entryCount; ++e) {
        int32_t row = child->entries[e].rowId;
        if (isPositiveRow(*search.rows, row)) addToSet(positives, row);
    }
}

// The path of an item below a chain node passes the item's later rows. A path counts the
// child's positive rows on it; its first row below the chain node counts too when it is a
// negative row of the child, as the bound has always counted it.
SET_HELPER int32_t pathPositives(const SearchContext& search, const uint64_t* childPositives,
                                 int32_t item, int32_t chainRow, const RowHeaderTable* child) {
    const HoldingSets& holdings = *search.holdings;
    const uint64_t* rows =
        holdings.rowsOfItem.get() + static_cast<size_t>(item) * holdings.rowWords;
    int32_t positives = sharedCount(rows, childPositives, holdings.rowWords);
    int32_t first = nextInSet(rows, chainRow + 1, holdings.rowWords);
    bool firstNegativeInChild =
        first != -1 && child->positionOfRow[first] != -1 && !isPositiveRow(*search.rows, first);
    return positives + (firstNegativeInChild ? 1 : 0);
}

// The most positive rows a branch below the new row set can add: the most that one path
// below the chain passes, with the child still holding every later row.
SET_HELPER int32_t mostPathPositives(SearchContext& search, const RowTreeNode* chain,
                                     const RowHeaderTable* child) {
    markChildPositives(search, child);
    const uint64_t* childPositives = search.childPositives.get();
    int32_t most = 0;
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) {
            int32_t item = search.holdings->holdingIndex[x->items[i]];
            most = std::max(most, pathPositives(search, childPositives, item, x->rowId, child));
        }
    }
    return most;
}

// Rows of the child table sorted by how many of the K items they hold.
struct RowClasses {
    int32_t absorbedPos;
    int32_t absorbedNeg;
    int32_t staying;
    int32_t stayingPos;
};

// An absorbed positive row's lower bar lowers the record; its single-item status is only
// ever added to the record, never taken away.
void foldAbsorbedBar(const TopKResults& results, int32_t row, LowestBar* bar) {
    if (!barLowerThanRecord(results, row, *bar)) return;
    bar->barConf = barConfOf(results, row);
    bar->barSupport = barSupportOf(results, row);
    if (bar->barSingle == 0 && slotHoldsSingle(results, row, barSlot(results))) bar->barSingle = 1;
}

RowClasses classifyRows(const SearchContext& search, int32_t position, const RowHeaderTable* table,
                        RowHeaderTable* child, int32_t* coveredRows, LowestBar* bar) {
    const int32_t* rowTally = search.rowTally.get();
    int32_t k = table->entries[position].itemCount;
    RowClasses classes{0, 0, 0, 0};
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = rowTally[row];
        bool positive = isPositiveRow(*search.rows, row);
        if (tally == k) {
            coveredRows[row] = 1;
            if (positive) {
                ++classes.absorbedPos;
                foldAbsorbedBar(*search.results, row, bar);
            } else {
                ++classes.absorbedNeg;
            }
            child->positionOfRow[row] = -1;
        } else if (tally < minRuleItems) {
            child->positionOfRow[row] = -1;
        } else {
            ++classes.staying;
            if (positive) ++classes.stayingPos;
        }
    }
    return classes;
}

// Rewrites the staying rows to the front of the child's entries, keeping their order.
void compactEntries(const SearchContext& search, int32_t position, const RowHeaderTable* table,
                    RowHeaderTable* child) {
    const int32_t* rowTally = search.rowTally.get();
    int32_t k = table->entries[position].itemCount;
    RowHeaderEntry* entries = child->entries.get();
    int32_t* positionOfRow = child->positionOfRow.get();
    int32_t next = 0;
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = rowTally[row];
        if (tally >= minRuleItems && tally != k) {
            RowTreeNode* chain = entries[p - position - 1].nodeChain;
            entries[next] = RowHeaderEntry{row, tally, chain};
            positionOfRow[row] = next++;
        } else {
            positionOfRow[row] = -1;
        }
    }
}

// Hands the paths below the rows that left the child to the child's remaining rows.
void relinkRemovedRows(int32_t oldEntryCount, RowHeaderTable* child) {
    auto inChild = [child](int32_t row) { return child->positionOfRow[row] != -1; };
    for (int32_t e = 0; e < oldEntryCount; ++e) {
        const RowHeaderEntry& entry = child->entries[e];
        if (!inChild(entry.rowId)) linkFirstNodesBelowChain(entry.nodeChain, child, inChild);
    }
}

}  // namespace

void initProjectedTable(const LoadedRows& rows, int32_t position, const RowHeaderTable* table,
                        RowHeaderTable* child) {
    child->entryCount = table->entryCount - position - 1;
    child->posSupport = table->posSupport;
    child->negSupport = table->negSupport;
    if (isPositiveRow(rows, table->entries[position].rowId)) {
        ++child->posSupport;
    } else {
        ++child->negSupport;
    }
    std::fill(child->positionOfRow.get(), child->positionOfRow.get() + rows.totalRows, -1);
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        child->entries[p - position - 1] = RowHeaderEntry{row, 0, nullptr};
        child->positionOfRow[row] = p - position - 1;
    }
}

COUNTS_WITH_SETS int32_t projectTable(SearchContext& search, int32_t position,
                                      const RowHeaderTable* table, RowHeaderTable* child,
                                      int32_t* coveredRows, LowestBar* bar) {
    RowTreeNode* chain = table->entries[position].nodeChain;
    tallySharedItems(search, position, table);
    int32_t most = mostPathPositives(search, chain, child);
    auto inChild = [child](int32_t row) { return child->positionOfRow[row] != -1; };
    linkFirstNodesBelowChain(chain, child, inChild);
    RowClasses classes = classifyRows(search, position, table, child, coveredRows, bar);
    if (classes.staying > 0) relinkRemovedRows(table->entryCount - position - 1, child);
    compactEntries(search, position, table, child);
    child->negSupport += classes.absorbedNeg;
    child->entryCount = classes.staying;
    child->posSupport += classes.absorbedPos;
    child->posEntryCount = classes.stayingPos;
    return most;
}

void pushDownRow(int32_t position, RowHeaderTable* table) {
    auto isLater = [table, position](int32_t row) { return table->positionOfRow[row] > position; };
    linkFirstNodesBelowChain(table->entries[position].nodeChain, table, isLater);
}

}  // namespace quorant
