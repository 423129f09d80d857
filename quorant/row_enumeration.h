// Row enumeration search over the root table and its projected tables.
#pragma once

#include "quorant/tables.h"

namespace quorant {

void searchRuleGroups(SearchContext& search, RowHeaderTable* header);

// Judges the row set of the caller with the one entry of the table added; may mark that
// entry's row covered.
void extendLastRow(SearchContext& search, RowHeaderTable* table, int32_t* coveredRows,
                   LowestBar bar);

// Judges the rule group of a freshly projected row set, stores it when it passes the
// admission test, and descends when the bounds leave room for a better group below.
void tryCandidate(SearchContext& search, int32_t position, const RowHeaderTable* table,
                  RowHeaderTable* child, int32_t maxPathPositives, int32_t* coveredRows,
                  LowestBar* bar);

}  // namespace quorant
