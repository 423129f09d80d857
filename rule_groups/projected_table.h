// Projected tables over the row prefix tree: the rows that can still extend a row set,
// reached through node chains re-linked in place, and the push-down of a tried entry.
#pragma once

#include "rule_groups/run_context.h"

inline bool isPositiveRow(int32_t row) { return row < ruleRun.posCount; }

// Starts the child table for the entry at position of table: every later row, no chain.
void initProjectedTable(int32_t position, const RowHeaderTable* table, RowHeaderTable* child);

// Completes the child table: counts the items each later row shares with the new row set,
// absorbs the rows holding all of them (marking them covered and folding their bars into
// the record), drops the rows sharing fewer than minRuleItems, relinks and compacts.
// Returns maxPathPositives, the most positive rows a branch below can add to the support.
int32_t projectTable(int32_t position, const RowHeaderTable* table, RowHeaderTable* child,
                     int32_t* coveredRows, LowestBar* bar);

void scanSubtree(RowTreeNode* node, RowHeaderTable* child, bool linked, int32_t pathCount);
void relinkRemovedRows(int32_t oldEntryCount, RowHeaderTable* child);
void relinkBelow(RowTreeNode* node, RowHeaderTable* child);

// Hands the nodes below the tried entry at position to the chains of the later entries.
void pushDownRow(int32_t position, RowHeaderTable* table);
void pushDownBelow(int32_t position, RowHeaderTable* table, RowTreeNode* node);
