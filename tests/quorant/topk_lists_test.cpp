#include "quorant/topk_lists.h"

#include <gtest/gtest.h>

#include "tests/quorant/search_fixture.h"

namespace quorant {
namespace {

TEST(BarAboveBound, PrunesOnlyBeyondTheTolerance) {
    struct Case {
        double bar;
        bool prunes;
    };
    const double bound = 3.0 / 5.0;
    const Case cases[] = {
        {bound, false}, {bound + 5e-8, false}, {bound + 2e-7, true}, {bound - 1e-3, false}};
    for (const Case& c : cases) EXPECT_EQ(barAboveBound(c.bar, bound), c.prunes) << c.bar - bound;
}

// Store entries used by the list cases: odd numbers hold two items, even ones a single item
// (entry 0 too, as the seeding's first group would).
void fillStore(SmallRun& ctx) {
    ctx.setGroup(0, {5});
    ctx.setGroup(1, {1, 2});
    ctx.setGroup(2, {3});
    ctx.setGroup(3, {1, 3});
    ctx.setGroup(4, {4});
}

// Stores a group of items 4 9 17, carried by a chain of two nodes, for the covered rows.
void storeGroup(SmallRun& ctx, const std::vector<int32_t>& covered, double conf, int32_t support,
                LowestBar* bar) {
    NodePool pool(ctx.holdings);
    RowTreeNode* head = pool.add(0, {4, 9});
    RowTreeNode* tail = pool.add(0, {17});
    TableBuffer buf(ctx.rows, {0});
    buf.setChain(0, 3, {head, tail});
    std::vector<int32_t> coveredRows(ctx.rows.totalRows, 0);
    for (int32_t r : covered) coveredRows[r] = 1;
    storeRuleGroup(ctx.search, 0, &buf.table, coveredRows.data(), conf, support, bar);
}

struct InsertionCase {
    const char* name;
    int32_t kValue;
    std::vector<Slot> before;
    double conf;
    int32_t support;
    std::vector<Slot> after;
};

TEST(StoreRuleGroup, InsertsAtItsPlaceAndPushesOutTheFirstSingleItemGroup) {
    const InsertionCase cases[] = {
        {"worked example",
         3,
         {{0.9, 5, 1}, {0.8, 7, 2}},
         0.85,
         4,
         {{0.9, 5, 1}, {0.85, 4, 5}, emptySlot}},
        {"full of multi-item groups",
         3,
         {{0.9, 5, 1}, {0.8, 7, 3}, {0.7, 2, 1}},
         0.85,
         4,
         {{0.9, 5, 1}, {0.85, 4, 5}, {0.8, 7, 3}}},
        {"single-item group leaves before a worse multi-item one",
         4,
         {{0.9, 5, 1}, {0.8, 7, 3}, {0.7, 2, 2}, {0.6, 1, 1}},
         0.85,
         4,
         {{0.9, 5, 1}, {0.85, 4, 5}, {0.8, 7, 3}, {0.6, 1, 1}}},
        {"single-item group before its place stays",
         3,
         {{0.95, 3, 2}, {0.9, 5, 1}, {0.8, 2, 3}},
         0.85,
         4,
         {{0.95, 3, 2}, {0.9, 5, 1}, {0.85, 4, 5}}},
        {"equal values: after multi-item, before single-item groups",
         3,
         {{0.8, 4, 1}, {0.8, 4, 2}, {0.5, 1, 3}},
         0.8,
         4,
         {{0.8, 4, 1}, {0.8, 4, 5}, {0.5, 1, 3}}},
        {"equal to a multi-item bar: not taken",
         2,
         {{0.9, 5, 1}, {0.8, 4, 3}},
         0.8,
         4,
         {{0.9, 5, 1}, {0.8, 4, 3}}},
        {"kValue 1: replaces the slot", 1, {{0.7, 3, 2}}, 0.75, 1, {{0.75, 1, 5}}},
        {"kValue 1: lower support, not taken", 1, {{0.7, 3, 1}}, 0.7, 2, {{0.7, 3, 1}}},
    };
    for (const InsertionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(6, 0, c.kValue);
        fillStore(ctx);
        ctx.setList(0, c.before);
        LowestBar bar{c.conf, c.support, 0};
        storeGroup(ctx, {0}, c.conf, c.support, &bar);
        EXPECT_EQ(ctx.list(0), c.after);
        // Taken or not, the group keeps its entry with its items and rows.
        EXPECT_EQ(ctx.results.groupCount, 6);
        EXPECT_EQ(ctx.groupItems(5), (std::vector<int32_t>{4, 9, 17}));
        EXPECT_EQ(ctx.groupRows(5), std::vector<int32_t>{0});
    }
}

struct RecordCase {
    const char* name;
    LowestBar before;
    bool singleBar;  // the row's bar after taking the group is 0.8 / 5, single-item or not
    LowestBar after;
};

TEST(StoreRuleGroup, FoldsTheNewBarOfEachTakingRowIntoTheRecord) {
    const RecordCase cases[] = {
        {"lower confidence", {0.9, 5, 0}, false, {0.8, 5, 0}},
        {"equal confidence, lower support: all three copied", {0.8, 7, 1}, false, {0.8, 5, 0}},
        {"equal confidence, lower support, single-item bar", {0.8, 7, 0}, true, {0.8, 5, 1}},
        {"equal bar holding a single-item group", {0.8, 5, 0}, true, {0.8, 5, 1}},
        {"equal bar holding a multi-item group", {0.8, 5, 1}, false, {0.8, 5, 1}},
        {"higher bar", {0.8, 3, 0}, true, {0.8, 3, 0}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 0, 2);
        fillStore(ctx);
        // The group beats slot 0; a single-item slot 0 is replaced, a multi-item one moves
        // down, so the bar afterwards is group 4 (single) or group 3 (multi).
        if (c.singleBar) {
            ctx.setList(0, {{0.95, 9, 2}, {0.8, 5, 4}});
        } else {
            ctx.setList(0, {{0.8, 5, 3}, {0.7, 1, 1}});
        }
        LowestBar bar = c.before;
        storeGroup(ctx, {0}, 0.99, 9, &bar);
        EXPECT_EQ(ctx.list(0)[1], (Slot{0.8, 5, c.singleBar ? 4 : 3}));
        EXPECT_EQ(bar.barConf, c.after.barConf);
        EXPECT_EQ(bar.barSupport, c.after.barSupport);
        EXPECT_EQ(bar.barSingle, c.after.barSingle);
    }
}

TEST(StoreRuleGroup, CompactsAFullStoreBeforeStoring) {
    SmallRun ctx(2, 0, 2);  // capacity 5
    for (int32_t g = 0; g < 5; ++g) ctx.setGroup(g, {10 + g, 20 + g});
    ctx.setList(0, {{0.9, 4, 3}});  // slot 1 empty: refers to entry 0
    ctx.setList(1, {{0.9, 4, 3}, {0.7, 2, 1}});
    LowestBar bar{0.8, 3, 0};
    storeGroup(ctx, {1}, 0.8, 3, &bar);
    // Entries 0, 1 and 3 are kept and renumbered 0, 1, 2; the new group takes number 3.
    EXPECT_EQ(ctx.results.groupCount, 4);
    EXPECT_EQ(ctx.list(0), (std::vector<Slot>{{0.9, 4, 2}, emptySlot}));
    EXPECT_EQ(ctx.list(1), (std::vector<Slot>{{0.9, 4, 2}, {0.8, 3, 3}}));
    EXPECT_EQ(ctx.groupItems(0), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(ctx.groupItems(1), (std::vector<int32_t>{11, 21}));
    EXPECT_EQ(ctx.groupItems(2), (std::vector<int32_t>{13, 23}));
    EXPECT_EQ(ctx.groupItems(3), (std::vector<int32_t>{4, 9, 17}));
    EXPECT_EQ(ctx.groupRows(3), std::vector<int32_t>{1});
}

struct RaiseCase {
    const char* name;
    double row1Bar;  // the other rows' bars: 1.0 with supports 7 and 9
    double conf;
    int32_t support;
    int32_t expected;
};

TEST(StoreRuleGroup, RaisesTheSupportWhenEveryListIsFullOfConfidenceOne) {
    const RaiseCase cases[] = {
        {"every bar 1.0: least bar support", 1.0, 1.0, 3, 5},
        {"one bar below 1.0", 0.9, 1.0, 3, 3},
        {"group below confidence 1.0", 1.0, 0.99, 3, 3},
        {"never lowered", 1.0, 1.0, 6, 6},
    };
    for (const RaiseCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 0, 1, c.support, 10);
        ctx.setGroup(1, {1, 2});
        ctx.setList(0, {{1.0, 2, 1}});
        ctx.setList(1, {{c.row1Bar, 7, 1}});
        ctx.setList(2, {{1.0, 9, 1}});
        LowestBar bar{c.conf, 5, 0};
        // Row 0 takes the group when its confidence is 1.0; rows 1 and 2 are not covered.
        storeGroup(ctx, {0}, c.conf, 5, &bar);
        EXPECT_EQ(ctx.search.minSupport, c.expected);
    }
}

// Rows 0, 1, 2 with items a, b on (0, 1, 2) and item c on (0, 2): the chain of row 2 holds
// the node below row 1 (count 2) and the node right below row 0 (count 1).
TEST(EarlierRowHoldsAll, CountsUncoveredAncestorsOnly) {
    struct Case {
        const char* name;
        std::vector<int32_t> coveredValues;  // coveredRows of rows 0, 1, 2
        int32_t itemCount;
        bool fullChain;
        bool expected;
    };
    const Case cases[] = {
        {"row 0 holds all three", {0, 0, 1}, 3, true, true},
        {"row 0 covered, row 1 holds two of three", {1, 0, 1}, 3, true, false},
        {"only the value 1 means covered", {2, 0, 1}, 3, true, true},
        {"two items: row 1 holds both", {1, 0, 1}, 2, false, true},
        {"two items: both earlier rows covered", {1, 1, 1}, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 0, 1);
        NodePool pool(ctx.holdings);
        RowTreeNode* top = pool.add(0, {1, 2, 3});
        RowTreeNode* mid = pool.add(1, {1, 2}, top);
        RowTreeNode* deep = pool.add(2, {1, 2}, mid);
        RowTreeNode* near = pool.add(2, {3}, top);
        deep->nodeLink = c.fullChain ? near : nullptr;
        markChainItems(ctx.search, deep);
        EXPECT_EQ(earlierRowHoldsAll(ctx.search, deep, c.itemCount, c.coveredValues.data()), c.expected);
    }
}

TEST(EarlierRowHoldsAll, FalseForAChainOfTopLevelNodes) {
    SmallRun ctx(3, 0, 1);
    NodePool pool(ctx.holdings);
    RowTreeNode* first = pool.add(2, {1});
    first->nodeLink = pool.add(2, {2, 3});
    std::vector<int32_t> covered(3, 0);
    markChainItems(ctx.search, first);
    EXPECT_FALSE(earlierRowHoldsAll(ctx.search, first, 3, covered.data()));
}

}  // namespace
}  // namespace quorant
