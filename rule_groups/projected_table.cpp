#include "rule_groups/projected_table.h"

#include <algorithm>
#include <cstring>

#include "rule_groups/topk_lists.h"

// A node enters a chain at its head, so the visiting order fixes the order of each chain
// and with it the order of a stored group's items.
static void linkIntoChain(RowTreeNode* node, RowHeaderTable* table) {
    RowHeaderEntry& entry = table->entries[table->positionOfRow[node->rowId]];
    node->nodeLink = entry.nodeChain;
    entry.nodeChain = node;
}

void initProjectedTable(int32_t position, const RowHeaderTable* table, RowHeaderTable* child) {
    child->entryCount = table->entryCount - position - 1;
    child->posSupport = table->posSupport;
    child->negSupport = table->negSupport;
    if (isPositiveRow(table->entries[position].rowId)) {
        ++child->posSupport;
    } else {
        ++child->negSupport;
    }
    std::fill(child->positionOfRow, child->positionOfRow + ruleRun.totalRows, -1);
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        child->entries[p - position - 1] = RowHeaderEntry{row, 0, nullptr};
        child->positionOfRow[row] = p - position - 1;
    }
}

void scanSubtree(RowTreeNode* node, RowHeaderTable* child, bool linked, int32_t pathCount) {
    for (RowTreeNode* z = node; z; z = z->nextSibling) {
        bool zLinked = linked;
        int32_t zCount = pathCount;
        if (child->positionOfRow[z->rowId] != -1) {
            if (isPositiveRow(z->rowId)) ++zCount;
            ruleRun.maxPathPositives = std::max(ruleRun.maxPathPositives, zCount);
            ruleRun.rowTally[z->rowId] += z->count;
            if (!zLinked) {
                linkIntoChain(z, child);
                zLinked = true;
            }
        }
        if (z->firstChild) scanSubtree(z->firstChild, child, zLinked, zCount);
    }
}

// Counts, through the nodes below the chosen row's chain, the items each later row shares
// with the new row set, and links the first node of each path whose row is in the child.
static void collectAndLink(int32_t position, const RowHeaderTable* table, RowHeaderTable* child) {
    for (RowTreeNode* x = table->entries[position].nodeChain; x; x = x->nodeLink) {
        for (RowTreeNode* c = x->firstChild; c; c = c->nextSibling) {
            if (table->positionOfRow[c->rowId] > position) {
                ruleRun.rowTally[c->rowId] += c->count;
                linkIntoChain(c, child);
                ruleRun.maxPathPositives = std::max(ruleRun.maxPathPositives, 1);
                if (c->firstChild) scanSubtree(c->firstChild, child, true, 1);
            } else if (c->firstChild) {
                scanSubtree(c->firstChild, child, false, 0);
            }
        }
    }
}

// Rows of the child table sorted by how many of the K items they hold.
struct RowClasses {
    int32_t absorbedPos;
    int32_t absorbedNeg;
    int32_t staying;
    int32_t stayingPos;
};

// An absorbed positive row's lower bar lowers the record; its single-item status is only
// ever added to the record, never taken away.
static void foldAbsorbedBar(int32_t row, LowestBar* bar) {
    if (!barLowerThanRecord(row, *bar)) return;
    bar->barConf = barConfOf(row);
    bar->barSupport = barSupportOf(row);
    if (bar->barSingle == 0 && slotHoldsSingle(row, barSlot())) bar->barSingle = 1;
}

static RowClasses classifyRows(int32_t position, const RowHeaderTable* table,
                               RowHeaderTable* child, int32_t* coveredRows, LowestBar* bar) {
    int32_t k = table->entries[position].itemCount;
    RowClasses classes{0, 0, 0, 0};
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = ruleRun.rowTally[row];
        bool positive = isPositiveRow(row);
        if (tally == k) {
            coveredRows[row] = 1;
            if (positive) {
                ++classes.absorbedPos;
                foldAbsorbedBar(row, bar);
            } else {
                ++classes.absorbedNeg;
            }
            child->positionOfRow[row] = -1;
        } else if (tally < minRuleItems) {
            child->positionOfRow[row] = -1;
        } else {
            ++classes.staying;
            if (positive) ++classes.stayingPos;
        }
    }
    return classes;
}

// Rewrites the staying rows to the front of the child's entries, keeping their order.
static void compactEntries(int32_t position, const RowHeaderTable* table, RowHeaderTable* child) {
    int32_t k = table->entries[position].itemCount;
    int32_t next = 0;
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = ruleRun.rowTally[row];
        if (tally >= minRuleItems && tally != k) {
            RowTreeNode* chain = child->entries[p - position - 1].nodeChain;
            child->entries[next] = RowHeaderEntry{row, tally, chain};
            child->positionOfRow[row] = next++;
        } else {
            child->positionOfRow[row] = -1;
        }
    }
}

int32_t projectTable(int32_t position, const RowHeaderTable* table, RowHeaderTable* child,
                     int32_t* coveredRows, LowestBar* bar) {
    std::memset(ruleRun.rowTally, 0, sizeof(int32_t) * ruleRun.totalRows);
    ruleRun.maxPathPositives = 0;
    collectAndLink(position, table, child);
    RowClasses classes = classifyRows(position, table, child, coveredRows, bar);
    if (classes.staying > 0) relinkRemovedRows(table->entryCount - position - 1, child);
    compactEntries(position, table, child);
    child->negSupport += classes.absorbedNeg;
    child->entryCount = classes.staying;
    child->posSupport += classes.absorbedPos;
    child->posEntryCount = classes.stayingPos;
    return ruleRun.maxPathPositives;
}

void relinkRemovedRows(int32_t oldEntryCount, RowHeaderTable* child) {
    for (int32_t e = 0; e < oldEntryCount; ++e) {
        const RowHeaderEntry& entry = child->entries[e];
        if (child->positionOfRow[entry.rowId] != -1) continue;
        for (RowTreeNode* x = entry.nodeChain; x; x = x->nodeLink) {
            for (RowTreeNode* c = x->firstChild; c; c = c->nextSibling) {
                if (child->positionOfRow[c->rowId] != -1) {
                    linkIntoChain(c, child);
                } else if (c->firstChild) {
                    relinkBelow(c->firstChild, child);
                }
            }
        }
    }
}

void relinkBelow(RowTreeNode* node, RowHeaderTable* child) {
    for (RowTreeNode* z = node; z; z = z->nextSibling) {
        if (child->positionOfRow[z->rowId] != -1) {
            linkIntoChain(z, child);
        } else if (z->firstChild) {
            relinkBelow(z->firstChild, child);
        }
    }
}

void pushDownRow(int32_t position, RowHeaderTable* table) {
    for (RowTreeNode* x = table->entries[position].nodeChain; x; x = x->nodeLink) {
        for (RowTreeNode* c = x->firstChild; c; c = c->nextSibling) {
            if (table->positionOfRow[c->rowId] > position) {
                linkIntoChain(c, table);
            } else if (c->firstChild) {
                pushDownBelow(position, table, c->firstChild);
            }
        }
    }
}

void pushDownBelow(int32_t position, RowHeaderTable* table, RowTreeNode* node) {
    for (RowTreeNode* z = node; z; z = z->nextSibling) {
        if (table->positionOfRow[z->rowId] > position) {
            linkIntoChain(z, table);
        } else if (z->firstChild) {
            pushDownBelow(position, table, z->firstChild);
        }
    }
}
