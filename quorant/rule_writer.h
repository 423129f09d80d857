// Writing a run's results: the status block to the status file and the rule groups to the
// rule file, both appended.
#pragma once

#include "quorant/data_reader.h"
#include "quorant/tables.h"

namespace quorant {

// Reduces the store to the groups some slot refers to, renumbered in stored order, and writes
// both blocks; the groups' rows are written as the data row indexes of rows.
void writeRuleGroups(TopKResults& results, const LoadedRows& rows, const ResultFiles& files);

// The one rule of a run without positive entries: all frequent items, held by exactly the
// set-aside rows.
void writeSingleRule(const ItemStatistics& stats, const RowHeaderTable* header,
                     const ResultFiles& files);

}  // namespace quorant
