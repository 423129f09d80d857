// Writing a run's results: the status block to "status.tmp" and the rule groups to the rule
// file, both appended.
#pragma once

#include "quorant/tables.h"

namespace quorant {

// Reduces the store to the groups some slot refers to, renumbered in stored order, and writes
// both blocks.
void writeRuleGroups(RunContext& run);

// The one rule of a run without positive entries: all frequent items, held by exactly the
// set-aside rows.
void writeSingleRule(const RunContext& run, const RowHeaderTable* header);

}  // namespace quorant
