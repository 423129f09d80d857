// Projected tables over the row prefix tree: the rows that can still extend a row set,
// reached through node chains re-linked in place, and the push-down of a tried entry.
#pragma once

#include "quorant/tables.h"

namespace quorant {

// Starts the child table for the entry at position of table: every later row, no chain.
void initProjectedTable(const LoadedRows& rows, int32_t position, const RowHeaderTable* table,
                        RowHeaderTable* child);

// Completes the child table, the entry's items marked by markChainItems: counts the items
// each later row shares with the new row set,
// absorbs the rows holding all of them (marking them covered and folding their bars into
// the record), drops the rows sharing fewer than minRuleItems, relinks and compacts.
// Returns maxPathPositives, the most positive rows a branch below can add to the support.
int32_t projectTable(SearchContext& search, int32_t position, const RowHeaderTable* table,
                     RowHeaderTable* child, int32_t* coveredRows, LowestBar* bar);

// Hands the nodes below the tried entry at position to the chains of the later entries.
void pushDownRow(int32_t position, RowHeaderTable* table);

}  // namespace quorant
