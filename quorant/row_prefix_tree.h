// Loading a run: the data rows sorted into set aside, kept and dropped, row ids, the root
// table, the transposed table and the row prefix tree with its node item lists.
#pragma once

#include <optional>

#include "quorant/tables.h"

namespace quorant {

// Reads the data file once, fills the root table, the row tables of the run context, the
// rule group store and the seeded top-k lists, and returns the tree built over the table,
// which refers to header and its chains to the tree. Answers no tree, after printing one
// error line, when the file breaks the call's contract.
std::optional<RowPrefixTree> buildRowPrefixTree(RunContext& run, RowHeaderTable* header);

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
