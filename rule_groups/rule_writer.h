// Writing a run's results: the status block to "status.tmp" and the rule groups to the rule
// file, both appended.
#pragma once

#include "rule_groups/run_context.h"

// Reduces the store to the groups some slot refers to, renumbers them in stored order, writes
// both blocks and releases the store entries.
void writeRuleGroups();

// The one rule of a run without positive entries: all frequent items, held by exactly the
// set-aside rows.
void writeSingleRule(const RowHeaderTable* header);
