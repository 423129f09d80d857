// Seeding every kept positive row's top-k list with single-item rule groups.
#pragma once

#include "quorant/data_reader.h"
#include "quorant/tables.h"

namespace quorant {

// Fills the lists from the best items down (itemOrder) until every slot is taken or the items
// run out. Needs the row lists with their final, ascending row ids; groupCount starts at 0.
void seedTopKLists(TopKResults& results, const ItemStatistics& stats, const TransposedTable& table);

}  // namespace quorant
