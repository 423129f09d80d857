#include "rule_groups/projected_table.h"

#include <algorithm>
#include <cstring>

#include "rule_groups/topk_lists.h"

namespace rule_groups {

namespace {

// A node enters a chain at its head, so the visiting order fixes the order of each chain
// and with it the order of a stored group's items.
void linkIntoChain(RowTreeNode* node, RowHeaderTable* table) {
    RowHeaderEntry& entry = table->entries[table->positionOfRow[node->rowId]];
    node->nodeLink = entry.nodeChain;
    entry.nodeChain = node;
}

// Links, below every node of the chain, the first node of each path whose row passes the
// test; the paths below a linked node are left to it.
template <typename RowTest>
void linkFirstNodesBelow(RowTreeNode* first, RowHeaderTable* table, const RowTest& passes) {
    for (RowTreeNode* z = first; z; z = z->nextSibling) {
        if (passes(z->rowId)) {
            linkIntoChain(z, table);
        } else if (z->firstChild) {
            linkFirstNodesBelow(z->firstChild, table, passes);
        }
    }
}

template <typename RowTest>
void linkFirstNodesBelowChain(RowTreeNode* chain, RowHeaderTable* table, const RowTest& passes) {
    for (RowTreeNode* x = chain; x; x = x->nodeLink)
        linkFirstNodesBelow(x->firstChild, table, passes);
}

// Counts, through the nodes below the chosen row's chain, the items each later row shares
// with the new row set, and links the first node of each path whose row is in the child.
void collectAndLink(RunContext& run, int32_t position, const RowHeaderTable* table,
                    RowHeaderTable* child) {
    for (RowTreeNode* x = table->entries[position].nodeChain; x; x = x->nodeLink) {
        for (RowTreeNode* c = x->firstChild; c; c = c->nextSibling) {
            if (table->positionOfRow[c->rowId] > position) {
                run.rowTally[c->rowId] += c->count;
                linkIntoChain(c, child);
                run.maxPathPositives = std::max(run.maxPathPositives, 1);
                if (c->firstChild) scanSubtree(run, c->firstChild, child, true, 1);
            } else if (c->firstChild) {
                scanSubtree(run, c->firstChild, child, false, 0);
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
void foldAbsorbedBar(const RunContext& run, int32_t row, LowestBar* bar) {
    if (!barLowerThanRecord(run, row, *bar)) return;
    bar->barConf = barConfOf(run, row);
    bar->barSupport = barSupportOf(run, row);
    if (bar->barSingle == 0 && slotHoldsSingle(run, row, barSlot(run))) bar->barSingle = 1;
}

RowClasses classifyRows(const RunContext& run, int32_t position, const RowHeaderTable* table,
                        RowHeaderTable* child, int32_t* coveredRows, LowestBar* bar) {
    int32_t k = table->entries[position].itemCount;
    RowClasses classes{0, 0, 0, 0};
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = run.rowTally[row];
        bool positive = isPositiveRow(run, row);
        if (tally == k) {
            coveredRows[row] = 1;
            if (positive) {
                ++classes.absorbedPos;
                foldAbsorbedBar(run, row, bar);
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
void compactEntries(const RunContext& run, int32_t position, const RowHeaderTable* table,
                    RowHeaderTable* child) {
    int32_t k = table->entries[position].itemCount;
    int32_t next = 0;
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        int32_t tally = run.rowTally[row];
        if (tally >= minRuleItems && tally != k) {
            RowTreeNode* chain = child->entries[p - position - 1].nodeChain;
            child->entries[next] = RowHeaderEntry{row, tally, chain};
            child->positionOfRow[row] = next++;
        } else {
            child->positionOfRow[row] = -1;
        }
    }
}

}  // namespace

void initProjectedTable(const RunContext& run, int32_t position, const RowHeaderTable* table,
                        RowHeaderTable* child) {
    child->entryCount = table->entryCount - position - 1;
    child->posSupport = table->posSupport;
    child->negSupport = table->negSupport;
    if (isPositiveRow(run, table->entries[position].rowId)) {
        ++child->posSupport;
    } else {
        ++child->negSupport;
    }
    std::fill(child->positionOfRow, child->positionOfRow + run.totalRows, -1);
    for (int32_t p = position + 1; p < table->entryCount; ++p) {
        int32_t row = table->entries[p].rowId;
        child->entries[p - position - 1] = RowHeaderEntry{row, 0, nullptr};
        child->positionOfRow[row] = p - position - 1;
    }
}

void scanSubtree(RunContext& run, RowTreeNode* node, RowHeaderTable* child, bool linked,
                 int32_t pathCount) {
    for (RowTreeNode* z = node; z; z = z->nextSibling) {
        bool zLinked = linked;
        int32_t zCount = pathCount;
        if (child->positionOfRow[z->rowId] != -1) {
            if (isPositiveRow(run, z->rowId)) ++zCount;
            run.maxPathPositives = std::max(run.maxPathPositives, zCount);
            run.rowTally[z->rowId] += z->count;
            if (!zLinked) {
                linkIntoChain(z, child);
                zLinked = true;
            }
        }
        if (z->firstChild) scanSubtree(run, z->firstChild, child, zLinked, zCount);
    }
}

int32_t projectTable(RunContext& run, int32_t position, const RowHeaderTable* table,
                     RowHeaderTable* child, int32_t* coveredRows, LowestBar* bar) {
    std::memset(run.rowTally, 0, sizeof(int32_t) * run.totalRows);
    run.maxPathPositives = 0;
    collectAndLink(run, position, table, child);
    RowClasses classes = classifyRows(run, position, table, child, coveredRows, bar);
    if (classes.staying > 0) relinkRemovedRows(table->entryCount - position - 1, child);
    compactEntries(run, position, table, child);
    child->negSupport += classes.absorbedNeg;
    child->entryCount = classes.staying;
    child->posSupport += classes.absorbedPos;
    child->posEntryCount = classes.stayingPos;
    return run.maxPathPositives;
}

void relinkRemovedRows(int32_t oldEntryCount, RowHeaderTable* child) {
    auto inChild = [child](int32_t row) { return child->positionOfRow[row] != -1; };
    for (int32_t e = 0; e < oldEntryCount; ++e) {
        const RowHeaderEntry& entry = child->entries[e];
        if (!inChild(entry.rowId)) linkFirstNodesBelowChain(entry.nodeChain, child, inChild);
    }
}

void pushDownRow(int32_t position, RowHeaderTable* table) {
    auto isLater = [table, position](int32_t row) { return table->positionOfRow[row] > position; };
    linkFirstNodesBelowChain(table->entries[position].nodeChain, table, isLater);
}

}  // namespace rule_groups
