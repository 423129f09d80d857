#include "rule_groups/topk_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

LowestBar rowBar(int32_t row) { return LowestBar{barConfOf(row), barSupportOf(row), barSingleOf(row)}; }

void foldRowBar(int32_t row, LowestBar* bar) {
    if (barLowerThanRecord(row, *bar)) {
        *bar = rowBar(row);
    } else if (barEqualsRecord(row, *bar) && slotHoldsSingle(row, barSlot())) {
        bar->barSingle = 1;
    }
}

bool earlierRowHoldsAll(const RowTreeNode* chain, int32_t itemCount, const int32_t* coveredRows) {
    int32_t* tally = ruleRun.rowTally;
    std::memset(tally, 0, sizeof(int32_t) * ruleRun.totalRows);
    // Each item of the set passes through one node of the chain; that node's ancestors
    // are exactly the earlier rows holding the item.
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (const RowTreeNode* y = x->parent; y; y = y->parent) {
            if (coveredRows[y->rowId] != 1) tally[y->rowId] += x->count;
        }
    }
    for (int32_t row = 0; row < chain->rowId; ++row) {
        if (tally[row] == itemCount) return true;
    }
    return false;
}

// Whether a group of confidence f and support b ranks before the group in the slot.
static bool beatsSlot(int32_t row, int32_t slot, double f, int32_t b) {
    double conf = ruleRun.topkConf[row][slot];
    if (f != conf) return f > conf;
    int32_t support = ruleRun.topkSupport[row][slot];
    if (b != support) return b > support;
    return slotHoldsSingle(row, slot);
}

// Puts the group at its place in the row's list; it pushes out the first single-item
// group at or after that place that stands before the last slot, else the last entry.
static void insertIntoList(int32_t row, double f, int32_t b, int32_t group) {
    int32_t last = barSlot();
    int32_t p = 0;
    while (!beatsSlot(row, p, f, b)) ++p;
    int32_t v = p;
    while (v < last && !slotHoldsSingle(row, v)) ++v;
    double* conf = ruleRun.topkConf[row];
    int32_t* support = ruleRun.topkSupport[row];
    int32_t* groups = ruleRun.topkGroup[row];
    for (int32_t s = v; s > p; --s) {
        conf[s] = conf[s - 1];
        support[s] = support[s - 1];
        groups[s] = groups[s - 1];
    }
    conf[p] = f;
    support[p] = b;
    groups[p] = group;
}

// Copies the items carried by the chain into the group's item array.
static void collectGroupItems(const RowTreeNode* chain, int32_t group) {
    int32_t* items = ruleRun.groupItems[group];
    int32_t n = 0;
    for (const RowTreeNode* x = chain; x; x = x->nodeLink) {
        for (int32_t i = 0; i < x->count; ++i) items[n++] = x->items[i];
    }
    ruleRun.groupItemCount[group] = n;
}

// Offers the group to the covered rows' lists and marks them as its rows.
static void offerToCoveredRows(const int32_t* coveredRows, double f, int32_t b, int32_t group,
                               LowestBar* bar) {
    uint8_t* rows = ruleRun.groupRows[group];
    for (int32_t j = 0; j < ruleRun.posCount; ++j) {
        if (coveredRows[j] != 1) continue;
        if (beatsSlot(j, barSlot(), f, b)) {
            insertIntoList(j, f, b, group);
            foldRowBar(j, bar);
        }
        rows[j] = 1;
    }
}

// When every positive row's list is full of groups of confidence 1, no group of lower
// support can enter any list, so the least bar support becomes the minimum support.
static void raiseSupport() {
    int32_t least = ruleRun.pTrans;
    for (int32_t j = 0; j < ruleRun.posCount; ++j) {
        if (barConfOf(j) != 1.0) return;
        least = std::min(least, barSupportOf(j));
    }
    if (least > ruleRun.support) ruleRun.support = least;
}

void storeRuleGroup(int32_t position, const RowHeaderTable* table, const int32_t* coveredRows,
                    double f, int32_t b, LowestBar* bar) {
    if (ruleRun.groupCount == groupStoreCapacity()) compactRuleGroupStore();
    int32_t group = ruleRun.groupCount;
    collectGroupItems(table->entries[position].nodeChain, group);
    std::memset(ruleRun.groupRows[group], 0, ruleRun.totalRows);
    offerToCoveredRows(coveredRows, f, b, group, bar);
    ++ruleRun.groupCount;
    if (f == 1.0) raiseSupport();
}

void compactRuleGroupStore() {
    int32_t capacity = groupStoreCapacity();
    auto* isReferenced = static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * capacity));
    auto* newIndex = static_cast<int32_t*>(zeroAllocOrExit(sizeof(int32_t) * capacity));
    for (int32_t r = 0; r < ruleRun.posCount; ++r) {
        for (int32_t s = 0; s < ruleRun.kValue; ++s) isReferenced[ruleRun.topkGroup[r][s]] = 1;
    }
    // Arrays are exchanged rather than released: a dropped entry's arrays pass to a later
    // group, which overwrites them.
    int32_t n = 0;
    for (int32_t e = 0; e < capacity; ++e) {
        if (isReferenced[e] != 1) continue;
        std::swap(ruleRun.groupItems[n], ruleRun.groupItems[e]);
        ruleRun.groupItemCount[n] = ruleRun.groupItemCount[e];
        std::swap(ruleRun.groupRows[n], ruleRun.groupRows[e]);
        newIndex[e] = n++;
    }
    ruleRun.groupCount = n;
    for (int32_t r = 0; r < ruleRun.posCount; ++r) {
        for (int32_t s = 0; s < ruleRun.kValue; ++s) {
            ruleRun.topkGroup[r][s] = newIndex[ruleRun.topkGroup[r][s]];
        }
    }
    std::free(isReferenced);
    std::free(newIndex);
}
