// Allocation for a run: blocks that end the process when memory runs out, and the run
// context's tables, made and released as a whole.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "common/allocation.h"
#include "rule_groups/tables.h"

namespace rule_groups {

// Allocation that ends the process when memory runs out, through the helpers both libraries
// share; the run's tables print the size they asked for.
using common::allocArray;
using common::allocOrExit;
using common::reallocOrExit;
using common::zeroAllocArray;
using common::zeroAllocOrExit;

// A block its caller writes whole right away. A large one gets all its pages from the system
// in one go, far cheaper than a fault at each page's first touch. Released with
// freeWrittenBlock.
void* allocWrittenBlock(size_t bytes);
void freeWrittenBlock(void* block);

// A table of rows zeroed rows, each of columns entries.
template <typename T>
T** allocRows(int32_t rows, int32_t columns) {
    T** table = allocArray<T*>(rows);
    for (int32_t r = 0; r < rows; ++r) table[r] = zeroAllocArray<T>(columns);
    return table;
}

// The same in one block, row pointers first, released with freeTable; rows may trade places.
// A large zeroed block gets its pages from the system as they are first touched, so rows that
// are never written cost no memory.
template <typename T>
T** allocRowBlock(int32_t rows, int32_t columns) {
    size_t pointerBytes = sizeof(T*) * rows;
    size_t rowBytes = sizeof(T) * columns;
    auto* table = static_cast<T**>(zeroAllocOrExit(pointerBytes + rowBytes * rows));
    char* first = reinterpret_cast<char*>(table) + pointerBytes;
    for (int32_t r = 0; r < rows; ++r) table[r] = reinterpret_cast<T*>(first + rowBytes * r);
    return table;
}

using common::freeRows;
using common::freeTable;

// A context for the arguments with every count at 0 and no table made yet, so that a call
// stopping early releases exactly what it made.
RunContext newRunContext(const TopKArguments& args, FILE* out);

void allocTopKLists(RunContext& run);
void freeTopKLists(RunContext& run);
// The rule group store at its full capacity and the group slots of the top-k lists; both
// need posCount, so the loader creates them once the rows are numbered. Entries that are
// never written read as no items, item count 0 and no rows.
void allocRuleGroupStore(RunContext& run);
void freeRuleGroupStore(RunContext& run);

// The bit sets of who holds what, empty; they need frequentItemCount.
void allocHoldingSets(RunContext& run);
void freeHoldingSets(RunContext& run);

// Releases every table of the run context that is still held and forgets it.
void releaseRunTables(RunContext& run);

RowHeaderTable* newRowHeaderTable(int32_t capacity, int32_t totalRows);
void freeRowHeaderTable(RowHeaderTable* table);

}  // namespace rule_groups
