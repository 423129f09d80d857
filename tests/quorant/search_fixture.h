// Small run and search contexts, hand-built tree nodes and tables for the search's unit tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <ostream>
#include <vector>

#include "quorant/tables.h"

namespace quorant {

// One top-k slot, as the tests compare them.
struct Slot {
    double conf;
    int32_t support;
    int32_t group;
    bool operator==(const Slot& o) const {
        return conf == o.conf && support == o.support && group == o.group;
    }
};
inline std::ostream& operator<<(std::ostream& out, const Slot& s) {
    return out << "{" << s.conf << ", " << s.support << ", g" << s.group << "}";
}
constexpr Slot emptySlot{0.0, 0, 0};

// A run context with kept positive rows 0 .. posCount - 1 and kept negative rows from
// pTrans on (pTrans defaults to posCount: no positive row set aside or dropped), empty top-k
// lists and an empty rule group store at full capacity, made as a run makes them.
inline RunContext smallRunContext(int32_t posCount, int32_t negCount, int32_t kValue,
                                  int32_t support, int32_t pTrans) {
    TopKArguments args{};
    args.pTrans = pTrans < 0 ? posCount : pTrans;
    args.nTrans = negCount;
    args.kValue = kValue;
    args.support = support;
    RunContext run = newRunContext(args, stdout);
    run.posCount = posCount;
    run.negCount = negCount;
    run.args.numItems = run.frequentItemCount = 32;
    allocTopKLists(run);
    allocRuleGroupStore(run);
    // Item values are their own numbers in the holding sets.
    allocHoldingSets(run);
    for (int32_t v = 0; v < run.args.numItems; ++v) run.holdingIndex[v] = v;
    return run;
}

// A small run context and the search context over it, as the run makes it for its search.
class SmallRun {
public:
    SmallRun(int32_t posCount, int32_t negCount, int32_t kValue, int32_t support = 1,
             int32_t pTrans = -1)
        : run(smallRunContext(posCount, negCount, kValue, support, pTrans)), search(run) {}

    // Fills a row's slots from the best one on; the others stay empty.
    void setList(int32_t row, const std::vector<Slot>& slots) {
        for (size_t s = 0; s < slots.size(); ++s) {
            run.topkConf[row][s] = slots[s].conf;
            run.topkSupport[row][s] = slots[s].support;
            run.topkGroup[row][s] = slots[s].group;
        }
    }
    std::vector<Slot> list(int32_t row) const {
        std::vector<Slot> slots;
        for (int32_t s = 0; s < run.args.kValue; ++s) {
            slots.push_back(
                Slot{run.topkConf[row][s], run.topkSupport[row][s], run.topkGroup[row][s]});
        }
        return slots;
    }
    // Writes a store entry as if it had been stored, and counts it as in use.
    void setGroup(int32_t group, const std::vector<int32_t>& items) {
        std::copy(items.begin(), items.end(), run.groupItems[group]);
        run.groupItemCount[group] = static_cast<int32_t>(items.size());
        if (group >= run.groupCount) run.groupCount = group + 1;
    }
    std::vector<int32_t> groupItems(int32_t group) const {
        return std::vector<int32_t>(run.groupItems[group],
                                    run.groupItems[group] + run.groupItemCount[group]);
    }
    std::vector<int32_t> groupRows(int32_t group) const {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < run.totalRows; ++r) {
            if (run.groupRows[group][r]) rows.push_back(r);
        }
        return rows;
    }

    RunContext run;
    SearchContext search;  // over run, so declared after it
};

// Tree nodes made by hand; a child is appended after its earlier siblings, so children
// must be added in ascending row order.
class NodePool {
public:
    explicit NodePool(RunContext& run) : run_(run) {}

    // Each node's row is entered as holding the node's items.
    RowTreeNode* add(int32_t row, const std::vector<int32_t>& items,
                     RowTreeNode* parent = nullptr) {
        for (int32_t item : items) recordHolding(row, item);
        itemStore_.push_back(items);
        RowTreeNode node{};
        node.rowId = static_cast<int16_t>(row);
        node.count = static_cast<int32_t>(items.size());
        node.itemCount = static_cast<int16_t>(items.size());
        node.items = itemStore_.back().data();
        nodes_.push_back(node);
        RowTreeNode* made = &nodes_.back();
        if (parent) {
            RowTreeNode** slot = &parent->firstChild;
            while (*slot) slot = &(*slot)->nextSibling;
            *slot = made;
        }
        return made;
    }

private:
    void recordHolding(int32_t row, int32_t item) {
        int32_t f = run_.holdingIndex[item];
        addToSet(run_.rowsOfItem.get() + static_cast<size_t>(f) * run_.rowWords, row);
        addToSet(run_.itemsOfRow.get() + static_cast<size_t>(row) * run_.itemWords, f);
    }

    RunContext& run_;
    std::deque<RowTreeNode> nodes_;
    std::deque<std::vector<int32_t>> itemStore_;
};

// A header table over the given rows, in that order, with empty chains; capacity extra
// entries may be asked for when the table is a child filled by the code under test.
class TableBuffer {
public:
    TableBuffer(const RunContext& run, const std::vector<int32_t>& rows, int32_t posSupport = 0,
                int32_t negSupport = 0, size_t capacity = 0)
        : table(newRowHeaderTable(static_cast<int32_t>(std::max(rows.size(), capacity)),
                                  run.totalRows)) {
        table.entryCount = static_cast<int32_t>(rows.size());
        table.posSupport = posSupport;
        table.negSupport = negSupport;
        for (size_t p = 0; p < rows.size(); ++p) {
            table.entries[p] = RowHeaderEntry{rows[p], 0, nullptr};
            table.positionOfRow[rows[p]] = static_cast<int32_t>(p);
            if (isPositiveRow(run, rows[p])) ++table.posEntryCount;
        }
    }

    // Sets a row's item count and chain; the nodes are linked in the order given.
    void setChain(int32_t row, int32_t itemCount, const std::vector<RowTreeNode*>& nodes) {
        RowHeaderEntry& entry = table.entries[table.positionOfRow[row]];
        entry.itemCount = itemCount;
        entry.nodeChain = nodes.empty() ? nullptr : nodes.front();
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->nodeLink = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
        }
    }
    // The nodes of the chain of the entry at a position, head first.
    std::vector<const RowTreeNode*> chainAt(int32_t position) const {
        std::vector<const RowTreeNode*> nodes;
        for (const RowTreeNode* x = table.entries[position].nodeChain; x; x = x->nodeLink) {
            nodes.push_back(x);
        }
        return nodes;
    }

    RowHeaderTable table;
};

}  // namespace quorant
