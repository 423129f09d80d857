// Top-k rule group lists of the positive rows: coverage test, storing a rule group,
// compaction of the rule group store, and the bars that the search compares against.
#pragma once

#include "rule_groups/run_context.h"

// Tolerance of the search's confidence bounds: a bar prunes a branch only when it
// exceeds the best confidence the branch can reach by more than this.
constexpr double boundTolerance = 1e-7;

inline bool barAboveBound(double bar, double bound) { return bar - boundTolerance > bound; }

// The bar of a positive row is its worst slot.
inline int32_t barSlot() { return ruleRun.kValue - 1; }
inline double barConfOf(int32_t row) { return ruleRun.topkConf[row][barSlot()]; }
inline int32_t barSupportOf(int32_t row) { return ruleRun.topkSupport[row][barSlot()]; }

// A slot holds a single-item group when its group has one item; an empty slot reads
// the item count of group 0.
inline bool slotHoldsSingle(int32_t row, int32_t slot) {
    return ruleRun.groupItemCount[ruleRun.topkGroup[row][slot]] == 1;
}
inline int32_t barSingleOf(int32_t row) { return slotHoldsSingle(row, barSlot()) ? 1 : 0; }

inline bool barLowerThanRecord(int32_t row, const LowestBar& bar) {
    double conf = barConfOf(row);
    return conf < bar.barConf || (conf == bar.barConf && barSupportOf(row) < bar.barSupport);
}
inline bool barEqualsRecord(int32_t row, const LowestBar& bar) {
    return barConfOf(row) == bar.barConf && barSupportOf(row) == bar.barSupport;
}

// The record as the row's own bar.
LowestBar rowBar(int32_t row);

// Folds a row's bar into the record: a lower bar replaces it, an equal single-item bar
// marks that a group equal to the record could still enter a list.
void foldRowBar(int32_t row, LowestBar* bar);

// True when a row before the chain's row that is not covered holds every one of the
// itemCount items carried by the chain.
bool earlierRowHoldsAll(const RowTreeNode* chain, int32_t itemCount, const int32_t* coveredRows);

// Stores a rule group of confidence f and support b whose items are carried by the chain
// of entry position of table, and offers it to every covered positive row's list.
void storeRuleGroup(int32_t position, const RowHeaderTable* table, const int32_t* coveredRows,
                    double f, int32_t b, LowestBar* bar);

// Keeps only the store entries that some slot refers to, renumbered in their old order.
void compactRuleGroupStore();
