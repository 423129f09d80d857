// The row prefix tree over a run's row lists, with its node item lists, and the holding
// sets the search counts with.
#pragma once

#include "quorant/row_numbering.h"
#include "quorant/tables.h"

namespace quorant {

// Builds the tree over the loaded row lists, taken in pathOrder (listsInPathOrder), links the
// root table's chains to it and gives its nodes their items. The tree refers to the root
// table and the root table's chains to the tree.
RowPrefixTree buildRowPrefixTree(LoadedData& loaded, const int32_t* pathOrder);

// Which kept row holds which frequent item, the items numbered in pathOrder; item values run
// below numItems.
HoldingSets recordHoldings(const LoadedData& loaded, const int32_t* pathOrder, int32_t numItems);

// The first listCount row lists of the table, ascending, by index in the depth-first order of
// their paths.
Block<int32_t> listsInPathOrder(const TransposedTable& table, int32_t listCount);

// Builds the tree of the lists in that order, each node with room for the items passing
// through it; roots are indexed by position in header.
RowPrefixTree createRowPrefixTree(const RowHeaderTable* header, const TransposedTable& table,
                                  const int32_t* pathOrder, int32_t listCount);

// Appends item to the items of every node on the path of list, which the tree holds.
void attachItemToPath(const int16_t* list, int32_t n, RowPrefixTree& tree, int32_t item);

}  // namespace quorant
