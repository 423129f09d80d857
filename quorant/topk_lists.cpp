#include "quorant/topk_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "quorant/bit_sets.h"
#include "quorant/memory.h"

namespace quorant {

namespace {

// Whether a group of the given confidence and support ranks before the group in the slot.
bool beatsSlot(const TopKResults& results, int32_t row, int32_t slot, double conf,
               int32_t support) {
    double slotConf = results.topkConf[row][slot];
    if (conf != slotConf) return conf > slotConf;
    int32_t slotSupport = results.topkSupport[row][slot];
    if (support != slotSupport) return support > slotSupport;
    return slotHoldsSingle(results, row, slot);
}

// Puts the group at its place in the row's list; it pushes out the first single-item
// group at or after that place that stands before the last slot, else the last entry.
void insertIntoList(const TopKResults& results, int32_t row, double conf, int32_t support,
                    int32_t group) {
    int32_t last = barSlot(results);
    int32_t p = 0;
    while (!beatsSlot(results, row, p, conf, support)) ++p;
    int32_t v = p;
    while (v < last && !slotHoldsSingle(results, row, v)) ++v;
    double* slotConf = results.topkConf[row];
    int32_t* slotSupport = results.topkSupport[row];
    int32_t* groups = results.topkGroup[row];
    for (int32_t s = v; s > p; --s) {
        slotConf[s] = slotConf[s - 1];
        slotSupport[s] = slotSupport[s - 1];
        groups[s] = groups[s - 1];
    }
    slotConf[p] = conf;
    slotSupport[p] = support;
    groups[p] = group;
}

// Copies the items carried by the chain into the group's item array.
void collectGroupItems(const TopKResults& results, const RowTreeNode* chain, int32_t group) {
    int32_t* items = results.groupItems[group];
    int32_t n = 0;
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) items[n++] = x->items[i];
    }
    results.groupItemCount[group] = n;
}

// Offers the group to the covered rows' lists and marks them as its rows.
void offerToCoveredRows(const TopKResults& results, const int32_t* coveredRows, double conf,
                        int32_t support, int32_t group, LowestBar* bar) {
    uint8_t* rows = results.groupRows[group];
    for (int32_t j = 0; j < results.posCount; ++j) {
        if (coveredRows[j] != 1) continue;
        if (beatsSlot(results, j, barSlot(results), conf, support)) {
            insertIntoList(results, j, conf, support, group);
            foldRowBar(results, j, bar);
        }
        rows[j] = 1;
    }
}

// When every positive row's list is full of groups of confidence 1, no group of lower
// support can enter any list, so the least bar support becomes the minimum support.
void raiseSupport(SearchContext& search) {
    const TopKResults& results = *search.results;
    int32_t least = search.rows->pTrans;
    for (int32_t j = 0; j < results.posCount; ++j) {
        if (barConfOf(results, j) != 1.0) return;
        least = std::min(least, barSupportOf(results, j));
    }
    if (least > search.minSupport) search.minSupport = least;
}

// A never-filled slot refers to entry 0, so entry 0 is referenced whenever a list is short.
void markReferencedGroups(const TopKResults& results, int32_t* isReferenced) {
    for (int32_t r = 0; r < results.posCount; ++r) {
        for (int32_t s = 0; s < results.kValue; ++s) isReferenced[results.topkGroup[r][s]] = 1;
    }
}

// Moves the referenced entries down in their stored order. Arrays are exchanged rather than
// released: a dropped entry's arrays pass to a later group, which overwrites them.
void moveReferencedGroupsDown(TopKResults& results, const int32_t* isReferenced,
                              int32_t* newIndex) {
    int32_t capacity = groupStoreCapacity(results);
    int32_t n = 0;
    for (int32_t e = 0; e < capacity; ++e) {
        if (isReferenced[e] != 1) continue;
        std::swap(results.groupItems[n], results.groupItems[e]);
        results.groupItemCount[n] = results.groupItemCount[e];
        std::swap(results.groupRows[n], results.groupRows[e]);
        newIndex[e] = n++;
    }
    results.groupCount = n;
}

void renumberSlots(const TopKResults& results, const int32_t* newIndex) {
    for (int32_t r = 0; r < results.posCount; ++r) {
        int32_t* groups = results.topkGroup[r];
        for (int32_t s = 0; s < results.kValue; ++s) groups[s] = newIndex[groups[s]];
    }
}

}  // namespace

LowestBar rowBar(const TopKResults& results, int32_t row) {
    return LowestBar{barConfOf(results, row), barSupportOf(results, row),
                     barSingleOf(results, row)};
}

void foldRowBar(const TopKResults& results, int32_t row, LowestBar* bar) {
    if (barLowerThanRecord(results, row, *bar)) {
        *bar = rowBar(results, row);
    } else if (barEqualsRecord(results, row, *bar) &&
               slotHoldsSingle(results, row, barSlot(results))) {
        bar->barSingle = 1;
    }
}

void markChainItems(SearchContext& search, const RowTreeNode* chain) {
    const HoldingSets& holdings = *search.holdings;
    uint64_t* items = search.chainItems.get();
    std::memset(items, 0, sizeof(uint64_t) * holdings.itemWords);
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) addToSet(items, holdings.holdingIndex[x->items[i]]);
    }
    gatherWords(items, holdings.itemWords, &search.chainWords);
}

COUNTS_WITH_SETS bool earlierRowHoldsAll(const SearchContext& search, const RowTreeNode* chain,
                                         int32_t itemCount, const int32_t* coveredRows) {
    const HoldingSets& holdings = *search.holdings;
    for (int32_t row = 0; row < chain->rowId; ++row) {
        if (coveredRows[row] == 1) continue;
        const uint64_t* held =
            holdings.itemsOfRow.get() + static_cast<size_t>(row) * holdings.itemWords;
        if (sharedCount(search.chainWords, held) == itemCount) return true;
    }
    return false;
}

void storeRuleGroup(SearchContext& search, int32_t position, const RowHeaderTable* table,
                    const int32_t* coveredRows, double conf, int32_t support, LowestBar* bar) {
    TopKResults& results = *search.results;
    if (results.groupCount == groupStoreCapacity(results)) compactRuleGroupStore(results);
    int32_t group = results.groupCount;
    collectGroupItems(results, table->entries[position].nodeChain, group);
    std::memset(results.groupRows[group], 0, results.totalRows);
    offerToCoveredRows(results, coveredRows, conf, support, group, bar);
    ++results.groupCount;
    if (conf == 1.0) raiseSupport(search);
}

void compactRuleGroupStore(TopKResults& results) {
    int32_t capacity = groupStoreCapacity(results);
    common::Block<int32_t> isReferenced = common::zeroAllocBlock<int32_t>(capacity);
    common::Block<int32_t> newIndex = common::zeroAllocBlock<int32_t>(capacity);
    markReferencedGroups(results, isReferenced.get());
    moveReferencedGroupsDown(results, isReferenced.get(), newIndex.get());
    renumberSlots(results, newIndex.get());
}

}  // namespace quorant
