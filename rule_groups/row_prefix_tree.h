// Loading a run: the second pass over the data file, row ids, the root table, the transposed
// table and the row prefix tree with its node item lists.
#pragma once

#include "rule_groups/tables.h"

namespace rule_groups {

// Reads the data file twice, fills the root table, the row tables of the run context, the
// rule group store and the seeded top-k lists, and returns the tree built over the table.
// Answers nullptr, after printing one error line, when the file breaks the call's contract.
RowPrefixTree* buildRowPrefixTree(RunContext& run, RowHeaderTable* header);

// Orders the n values of indexes by ascending key[value] with the partition ordering; a value
// goes left of the pivot when its key is at most the pivot's.
void sortIndexByKey(int32_t* indexes, int32_t n, const int32_t* key);

// Sorts the distinct row ids list[first .. last] ascending.
void sortRowIds(int16_t* list, int32_t first, int32_t last);

RowPrefixTree* createRowPrefixTree(RowHeaderTable* header);
void freeRowPrefixTree(RowPrefixTree* tree);
void freeRowSubtree(RowTreeNode* node);
RowTreeNode* createRowTreeNode(int16_t rowId, int32_t count, RowTreeNode* parent,
                               RowTreeNode* nextSibling);

// Adds an ascending row list as a path from the top of the tree, adding increment to the count
// of every node on it.
void insertRowPath(const int16_t* list, int32_t n, int32_t increment, RowPrefixTree* tree);

// Gives the node, its following siblings and all their descendants an items array of
// capacity count.
void allocateNodeItemLists(RowTreeNode* node);

// Appends item to the items of every node on the path of list, which insertRowPath made.
void attachItemToPath(const int16_t* list, int32_t n, RowPrefixTree* tree, int32_t item);

}  // namespace rule_groups
