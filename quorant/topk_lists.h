// Top-k rule group lists of the positive rows: coverage test, storing a rule group,
// compaction of the rule group store, and the bars that the search compares against.
#pragma once

#include "quorant/tables.h"

namespace quorant {

// Tolerance of the search's confidence bounds: a bar prunes a branch only when it
// exceeds the best confidence the branch can reach by more than this.
constexpr double boundTolerance = 1e-7;

inline bool barAboveBound(double bar, double bound) { return bar - boundTolerance > bound; }

// The bar of a positive row is its worst slot.
inline int32_t barSlot(const TopKResults& results) { return results.kValue - 1; }
inline double barConfOf(const TopKResults& results, int32_t row) {
    return results.topkConf[row][barSlot(results)];
}
inline int32_t barSupportOf(const TopKResults& results, int32_t row) {
    return results.topkSupport[row][barSlot(results)];
}

// A slot holds a single-item group when its group has one item; an empty slot reads
// the item count of group 0.
inline bool slotHoldsSingle(const TopKResults& results, int32_t row, int32_t slot) {
    return results.groupItemCount[results.topkGroup[row][slot]] == 1;
}
inline int32_t barSingleOf(const TopKResults& results, int32_t row) {
    return slotHoldsSingle(results, row, barSlot(results)) ? 1 : 0;
}

inline bool barLowerThanRecord(const TopKResults& results, int32_t row, const LowestBar& bar) {
    double conf = barConfOf(results, row);
    return conf < bar.barConf ||
           (conf == bar.barConf && barSupportOf(results, row) < bar.barSupport);
}
inline bool barEqualsRecord(const TopKResults& results, int32_t row, const LowestBar& bar) {
    return barConfOf(results, row) == bar.barConf && barSupportOf(results, row) == bar.barSupport;
}

// The record as the row's own bar.
LowestBar rowBar(const TopKResults& results, int32_t row);

// Folds a row's bar into the record: a lower bar replaces it, an equal single-item bar
// marks that a group equal to the record could still enter a list.
void foldRowBar(const TopKResults& results, int32_t row, LowestBar* bar);

// Marks the items carried by the chain in the search's chain item set and its word list.
void markChainItems(SearchContext& search, const RowTreeNode* chain);

// True when a row before the chain's row that is not covered holds every one of the
// itemCount items carried by the chain, whose items markChainItems has marked.
bool earlierRowHoldsAll(const SearchContext& search, const RowTreeNode* chain, int32_t itemCount,
                        const int32_t* coveredRows);

// Stores a rule group of the given confidence and support whose items are carried by the chain
// of entry position of table, and offers it to every covered positive row's list; raises the
// search's minimum support when the lists leave no room below it.
void storeRuleGroup(SearchContext& search, int32_t position, const RowHeaderTable* table,
                    const int32_t* coveredRows, double conf, int32_t support, LowestBar* bar);

// Keeps only the store entries that some slot refers to, renumbered in their old order.
void compactRuleGroupStore(TopKResults& results);

}  // namespace quorant
