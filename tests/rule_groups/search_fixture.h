// Small run contexts, hand-built tree nodes and tables for the search's unit tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <ostream>
#include <vector>

#include "rule_groups/run_context.h"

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

// Installs a run context with kept positive rows 0 .. posCount - 1 and kept negative rows
// from pTrans on (pTrans defaults to posCount: no positive row set aside or dropped), empty
// top-k lists, and a zeroed rule group store at full capacity.
class SearchContext {
public:
    SearchContext(int32_t posCount, int32_t negCount, int32_t kValue, int32_t support = 1,
                  int32_t pTrans = -1) {
        const int32_t frequentItemCount = 8;
        std::memset(&ruleRun, 0, sizeof ruleRun);
        ruleRun.posCount = posCount;
        ruleRun.pTrans = pTrans < 0 ? posCount : pTrans;
        ruleRun.negCount = ruleRun.nTrans = negCount;
        ruleRun.totalRows = ruleRun.pTrans + negCount;
        ruleRun.kValue = kValue;
        ruleRun.support = support;
        ruleRun.frequentItemCount = frequentItemCount;
        tally_.assign(ruleRun.totalRows, 0);
        ruleRun.rowTally = tally_.data();
        conf_.assign(posCount, std::vector<double>(kValue, 0.0));
        support_.assign(posCount, std::vector<int32_t>(kValue, 0));
        group_.assign(posCount, std::vector<int32_t>(kValue, 0));
        for (int32_t r = 0; r < posCount; ++r) {
            confRows_.push_back(conf_[r].data());
            supportRows_.push_back(support_[r].data());
            groupRows_.push_back(group_[r].data());
        }
        ruleRun.topkConf = confRows_.data();
        ruleRun.topkSupport = supportRows_.data();
        ruleRun.topkGroup = groupRows_.data();
        int32_t capacity = groupStoreCapacity();
        items_.assign(capacity, std::vector<int32_t>(frequentItemCount, 0));
        rows_.assign(capacity, std::vector<uint8_t>(ruleRun.totalRows, 0));
        itemCount_.assign(capacity, 0);
        for (int32_t g = 0; g < capacity; ++g) {
            itemPtrs_.push_back(items_[g].data());
            rowPtrs_.push_back(rows_[g].data());
        }
        ruleRun.groupItems = itemPtrs_.data();
        ruleRun.groupRows = rowPtrs_.data();
        ruleRun.groupItemCount = itemCount_.data();
    }
    ~SearchContext() { std::memset(&ruleRun, 0, sizeof ruleRun); }
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;

    // Fills a row's slots from the best one on; the others stay empty.
    void setList(int32_t row, const std::vector<Slot>& slots) {
        for (size_t s = 0; s < slots.size(); ++s) {
            ruleRun.topkConf[row][s] = slots[s].conf;
            ruleRun.topkSupport[row][s] = slots[s].support;
            ruleRun.topkGroup[row][s] = slots[s].group;
        }
    }
    std::vector<Slot> list(int32_t row) const {
        std::vector<Slot> slots;
        for (int32_t s = 0; s < ruleRun.kValue; ++s) {
            slots.push_back(Slot{ruleRun.topkConf[row][s], ruleRun.topkSupport[row][s],
                                 ruleRun.topkGroup[row][s]});
        }
        return slots;
    }
    // Writes a store entry as if it had been stored, and counts it as in use.
    void setGroup(int32_t group, const std::vector<int32_t>& items) {
        std::copy(items.begin(), items.end(), ruleRun.groupItems[group]);
        ruleRun.groupItemCount[group] = static_cast<int32_t>(items.size());
        if (group >= ruleRun.groupCount) ruleRun.groupCount = group + 1;
    }
    std::vector<int32_t> groupItems(int32_t group) const {
        return std::vector<int32_t>(ruleRun.groupItems[group],
                                    ruleRun.groupItems[group] + ruleRun.groupItemCount[group]);
    }
    std::vector<int32_t> groupRows(int32_t group) const {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < ruleRun.totalRows; ++r) {
            if (ruleRun.groupRows[group][r]) rows.push_back(r);
        }
        return rows;
    }

private:
    std::vector<int32_t> tally_;
    std::vector<std::vector<double>> conf_;
    std::vector<std::vector<int32_t>> support_, group_;
    std::vector<double*> confRows_;
    std::vector<int32_t*> supportRows_, groupRows_;
    std::vector<std::vector<int32_t>> items_;
    std::vector<std::vector<uint8_t>> rows_;
    std::vector<int32_t> itemCount_;
    std::vector<int32_t*> itemPtrs_;
    std::vector<uint8_t*> rowPtrs_;
};

// Tree nodes made by hand; a child is appended after its earlier siblings, so children
// must be added in ascending row order.
class NodePool {
public:
    RowTreeNode* add(int32_t row, const std::vector<int32_t>& items, RowTreeNode* parent = nullptr) {
        itemStore_.push_back(items);
        RowTreeNode node{};
        node.rowId = static_cast<int16_t>(row);
        node.count = static_cast<int32_t>(items.size());
        node.itemCount = static_cast<int16_t>(items.size());
        node.items = itemStore_.back().data();
        node.parent = parent;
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
    std::deque<RowTreeNode> nodes_;
    std::deque<std::vector<int32_t>> itemStore_;
};

// A header table over the given rows, in that order, with empty chains; capacity extra
// entries may be asked for when the table is a child filled by the code under test.
class TableBuffer {
public:
    explicit TableBuffer(const std::vector<int32_t>& rows, int32_t posSupport = 0,
                         int32_t negSupport = 0, size_t capacity = 0)
        : entries_(std::max(rows.size(), capacity)), positionOfRow_(ruleRun.totalRows, -1) {
        int32_t positives = 0;
        for (size_t p = 0; p < rows.size(); ++p) {
            entries_[p] = RowHeaderEntry{rows[p], 0, nullptr};
            positionOfRow_[rows[p]] = static_cast<int32_t>(p);
            if (rows[p] < ruleRun.posCount) ++positives;
        }
        table = RowHeaderTable{static_cast<int32_t>(rows.size()), entries_.data(),
                               positionOfRow_.data(), posSupport, negSupport, positives};
    }
    TableBuffer(const TableBuffer&) = delete;
    TableBuffer& operator=(const TableBuffer&) = delete;

    // Sets a row's item count and chain; the nodes are linked in the order given.
    void setChain(int32_t row, int32_t itemCount, const std::vector<RowTreeNode*>& nodes) {
        RowHeaderEntry& entry = entries_[positionOfRow_[row]];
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

    RowHeaderTable table{};

private:
    std::vector<RowHeaderEntry> entries_;
    std::vector<int32_t> positionOfRow_;
};
