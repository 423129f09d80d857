// A small run with its search context, hand-built tree nodes and tables for the search's
// unit tests.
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

// The records of a small run: kept positive rows 0 .. posCount - 1 and kept negative rows
// from pTrans on (pTrans defaults to posCount: no positive row set aside or dropped), empty
// top-k lists, an empty rule group store at full capacity and empty holding sets over 32
// items, each item value its own number in them; and the search context over them, as the
// run makes it for its search.
class SmallRun {
public:
    SmallRun(int32_t posCount, int32_t negCount, int32_t kValue, int32_t support = 1,
             int32_t pTrans = -1)
        : args(argumentsFor(posCount, negCount, kValue, support, pTrans)),
          rows(rowsFor(args, posCount, negCount)),
          holdings(holdingsFor(rows)),
          results(newTopKResults(rows, kValue, itemCount)),
          search(rows, holdings, results, args, stdout) {}

    // Fills a row's slots from the best one on; the others stay empty.
    void setList(int32_t row, const std::vector<Slot>& slots) {
        for (size_t s = 0; s < slots.size(); ++s) {
            results.topkConf[row][s] = slots[s].conf;
            results.topkSupport[row][s] = slots[s].support;
            results.topkGroup[row][s] = slots[s].group;
        }
    }
    std::vector<Slot> list(int32_t row) const {
        std::vector<Slot> slots;
        for (int32_t s = 0; s < results.kValue; ++s) {
            slots.push_back(Slot{results.topkConf[row][s], results.topkSupport[row][s],
                                 results.topkGroup[row][s]});
        }
        return slots;
    }
    // Writes a store entry as if it had been stored, and counts it as in use.
    void setGroup(int32_t group, const std::vector<int32_t>& items) {
        std::copy(items.begin(), items.end(), results.groupItems[group]);
        results.groupItemCount[group] = static_cast<int32_t>(items.size());
        if (group >= results.groupCount) results.groupCount = group + 1;
    }
    std::vector<int32_t> groupItems(int32_t group) const {
        return std::vector<int32_t>(results.groupItems[group],
                                    results.groupItems[group] + results.groupItemCount[group]);
    }
    std::vector<int32_t> groupRows(int32_t group) const {
        std::vector<int32_t> found;
        for (int32_t r = 0; r < rows.totalRows; ++r) {
            if (results.groupRows[group][r]) found.push_back(r);
        }
        return found;
    }

    static constexpr int32_t itemCount = 32;

    miners::RuleGroupArguments args;
    LoadedRows rows;
    HoldingSets holdings;
    TopKResults results;
    SearchContext search;  // over the records above, so declared after them

private:
    static miners::RuleGroupArguments argumentsFor(int32_t posCount, int32_t negCount,
                                                   int32_t kValue, int32_t support,
                                                   int32_t pTrans) {
        miners::RuleGroupArguments made{};
        made.pTrans = pTrans < 0 ? posCount : pTrans;
        made.nTrans = negCount;
        made.numItems = itemCount;
        made.kValue = kValue;
        made.support = support;
        return made;
    }
    static LoadedRows rowsFor(const miners::RuleGroupArguments& args, int32_t posCount,
                              int32_t negCount) {
        LoadedRows made{};
        made.totalRows = args.pTrans + args.nTrans;
        made.pTrans = args.pTrans;
        made.posCount = posCount;
        made.negCount = negCount;
        return made;
    }
    static HoldingSets holdingsFor(const LoadedRows& rows) {
        HoldingSets made = newHoldingSets(rows, itemCount, itemCount);
        for (int32_t v = 0; v < itemCount; ++v) made.holdingIndex[v] = v;
        return made;
    }
};

// Tree nodes made by hand; a child is appended after its earlier siblings, so children
// must be added in ascending row order.
class NodePool {
public:
    explicit NodePool(HoldingSets& holdings) : holdings_(holdings) {}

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
        int32_t f = holdings_.holdingIndex[item];
        addToSet(holdings_.rowsOfItem.get() + static_cast<size_t>(f) * holdings_.rowWords, row);
        addToSet(holdings_.itemsOfRow.get() + static_cast<size_t>(row) * holdings_.itemWords, f);
    }

    HoldingSets& holdings_;
    std::deque<RowTreeNode> nodes_;
    std::deque<std::vector<int32_t>> itemStore_;
};

// A header table over the given rows, in that order, with empty chains; capacity extra
// entries may be asked for when the table is a child filled by the code under test.
class TableBuffer {
public:
    TableBuffer(const LoadedRows& loaded, const std::vector<int32_t>& rows, int32_t posSupport = 0,
                int32_t negSupport = 0, size_t capacity = 0)
        : table(newRowHeaderTable(static_cast<int32_t>(std::max(rows.size(), capacity)),
                                  loaded.totalRows)) {
        table.entryCount = static_cast<int32_t>(rows.size());
        table.posSupport = posSupport;
        table.negSupport = negSupport;
        for (size_t p = 0; p < rows.size(); ++p) {
            table.entries[p] = RowHeaderEntry{rows[p], 0, nullptr};
            table.positionOfRow[rows[p]] = static_cast<int32_t>(p);
            if (isPositiveRow(loaded, rows[p])) ++table.posEntryCount;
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
