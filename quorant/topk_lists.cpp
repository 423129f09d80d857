#include "quorant/topk_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "quorant/bit_sets.h"
#include "quorant/memory.h"

namespace quorant {

namespace {

// Whether a group of the given confidence and support ranks before the group in the slot.
bool beatsSlot(const RunContext& run, int32_t row, int32_t slot, double conf, int32_t support) {
    double slotConf = run.topkConf[row][slot];
    if (conf != slotConf) return conf > slotConf;
    int32_t slotSupport = run.topkSupport[row][slot];
    if (support != slotSupport) return support > slotSupport;
    return slotHoldsSingle(run, row, slot);
}

// Puts the group at its place in the row's list; it pushes out the first single-item
// group at or after that place that stands before the last slot, else the last entry.
void insertIntoList(const RunContext& run, int32_t row, double conf, int32_t support,
                    int32_t group) {
    int32_t last = barSlot(run);
    int32_t p = 0;
    while (!beatsSlot(run, row, p, conf, support)) ++p;
    int32_t v = p;
    while (v < last && !slotHoldsSingle(run, row, v)) ++v;
    double* slotConf = run.topkConf[row];
    int32_t* slotSupport = run.topkSupport[row];
    int32_t* groups = run.topkGroup[row];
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
void collectGroupItems(const RunContext& run, const RowTreeNode* chain, int32_t group) {
    int32_t* items = run.groupItems[group];
    int32_t n = 0;
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) items[n++] = x->items[i];
    }
    run.groupItemCount[group] = n;
}

// Offers the group to the covered rows' lists and marks them as its rows.
void offerToCoveredRows(const RunContext& run, const int32_t* coveredRows, double conf,
                        int32_t support, int32_t group, LowestBar* bar) {
    uint8_t* rows = run.groupRows[group];
    for (int32_t j = 0; j < run.posCount; ++j) {
        if (coveredRows[j] != 1) continue;
        if (beatsSlot(run, j, barSlot(run), conf, support)) {
            insertIntoList(run, j, conf, support, group);
            foldRowBar(run, j, bar);
        }
        rows[j] = 1;
    }
}

// When every positive row's list is full of groups of confidence 1, no group of lower
// support can enter any list, so the least bar support becomes the minimum support.
void raiseSupport(SearchContext& search) {
    const RunContext& run = *search.run;
    int32_t least = run.args.pTrans;
    for (int32_t j = 0; j < run.posCount; ++j) {
        if (barConfOf(run, j) != 1.0) return;
        least = std::min(least, barSupportOf(run, j));
    }
    if (least > search.minSupport) search.minSupport = least;
}

// A never-filled slot refers to entry 0, so entry 0 is referenced whenever a list is short.
void markReferencedGroups(const RunContext& run, int32_t* isReferenced) {
    for (int32_t r = 0; r < run.posCount; ++r) {
        for (int32_t s = 0; s < run.args.kValue; ++s) isReferenced[run.topkGroup[r][s]] = 1;
    }
}

// Moves the referenced entries down in their stored order. Arrays are exchanged rather than
// released: a dropped entry's arrays pass to a later group, which overwrites them.
void moveReferencedGroupsDown(RunContext& run, const int32_t* isReferenced, int32_t* newIndex) {
    int32_t capacity = groupStoreCapacity(run);
    int32_t n = 0;
    for (int32_t e = 0; e < capacity; ++e) {
        if (isReferenced[e] != 1) continue;
        std::swap(run.groupItems[n], run.groupItems[e]);
        run.groupItemCount[n] = run.groupItemCount[e];
        std::swap(run.groupRows[n], run.groupRows[e]);
        newIndex[e] = n++;
    }
    run.groupCount = n;
}

void renumberSlots(const RunContext& run, const int32_t* newIndex) {
    for (int32_t r = 0; r < run.posCount; ++r) {
        int32_t* groups = run.topkGroup[r];
        for (int32_t s = 0; s < run.args.kValue; ++s) groups[s] = newIndex[groups[s]];
    }
}

}  // namespace

LowestBar rowBar(const RunContext& run, int32_t row) {
    return LowestBar{barConfOf(run, row), barSupportOf(run, row), barSingleOf(run, row)};
}

void foldRowBar(const RunContext& run, int32_t row, LowestBar* bar) {
    if (barLowerThanRecord(run, row, *bar)) {
        *bar = rowBar(run, row);
    } else if (barEqualsRecord(run, row, *bar) && slotHoldsSingle(run, row, barSlot(run))) {
        bar->barSingle = 1;
    }
}

void markChainItems(SearchContext& search, const RowTreeNode* chain) {
    const RunContext& run = *search.run;
    uint64_t* items = search.chainItems.get();
    std::memset(items, 0, sizeof(uint64_t) * run.itemWords);
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) addToSet(items, run.holdingIndex[x->items[i]]);
    }
    gatherWords(items, run.itemWords, &search.chainWords);
}

COUNTS_WITH_SETS bool earlierRowHoldsAll(const SearchContext& search, const RowTreeNode* chain,
                                         int32_t itemCount, const int32_t* coveredRows) {
    const RunContext& run = *search.run;
    for (int32_t row = 0; row < chain->rowId; ++row) {
        if (coveredRows[row] == 1) continue;
        const uint64_t* held = run.itemsOfRow.get() + static_cast<size_t>(row) * run.itemWords;
        if (sharedCount(search.chainWords, held) == itemCount) return true;
    }
    return false;
}

void storeRuleGroup(SearchContext& search, int32_t position, const RowHeaderTable* table,
                    const int32_t* coveredRows, double conf, int32_t support, LowestBar* bar) {
    RunContext& run = *search.run;
    if (run.groupCount == groupStoreCapacity(run)) compactRuleGroupStore(run);
    int32_t group = run.groupCount;
    collectGroupItems(run, table->entries[position].nodeChain, group);
    std::memset(run.groupRows[group], 0, run.totalRows);
    offerToCoveredRows(run, coveredRows, conf, support, group, bar);
    ++run.groupCount;
    if (conf == 1.0) raiseSupport(search);
}

void compactRuleGroupStore(RunContext& run) {
    int32_t capacity = groupStoreCapacity(run);
    common::Block<int32_t> isReferenced = common::zeroAllocBlock<int32_t>(capacity);
    common::Block<int32_t> newIndex = common::zeroAllocBlock<int32_t>(capacity);
    markReferencedGroups(run, isReferenced.get());
    moveReferencedGroupsDown(run, isReferenced.get(), newIndex.get());
    renumberSlots(run, newIndex.get());
}

}  // namespace quorant
