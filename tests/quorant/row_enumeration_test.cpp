#include "quorant/row_enumeration.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/quorant/search_fixture.h"

namespace quorant {
namespace {

// Positive row 0 chosen from a one-row table, its group holding items 4 and 7; the child
// table has no entries, so only the admission test decides.
TEST(TryCandidate, AdmitsAgainstTheRecordWithEqualConfidence) {
    struct Case {
        const char* name;
        LowestBar record;
        int32_t support;
        bool stored;
    };
    // The candidate has l = 3 and n = 1: confidence 0.75.
    const Case cases[] = {
        {"higher confidence", {0.7, 9, 0}, 3, true},
        {"equal confidence, higher support", {0.75, 2, 0}, 3, true},
        {"equal values, single-item bar", {0.75, 3, 1}, 3, true},
        {"equal values, multi-item bar", {0.75, 3, 0}, 3, false},
        {"equal confidence, lower support", {0.75, 4, 1}, 3, false},
        {"lower confidence", {0.8, 1, 1}, 3, false},
        {"below the minimum support", {0.7, 9, 0}, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(1, 1, 1, c.support);
        NodePool pool(ctx.holdings);
        TableBuffer table(ctx.rows, {0});
        table.setChain(0, 2, {pool.add(0, {4, 7})});
        TableBuffer child(ctx.rows, {}, 3, 1, 1);
        std::vector<int32_t> covered{1, 0};
        LowestBar record = c.record;
        tryCandidate(ctx.search, 0, &table.table, &child.table, 0, covered.data(), &record);
        EXPECT_EQ(ctx.results.groupCount, c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(ctx.list(0)[0], (Slot{0.75, 3, 0}));
        }
    }
}

// Row 0 chosen, with l = 2 and n = 2; the child's one entry, positive row 1, lies on one path
// below it (h = 1), so the bound is 3 / 5, and adding row 1 gives a group of exactly that.
TEST(TryCandidate, AReachEqualToTheBoundDescends) {
    SmallRun ctx(2, 0, 1);
    ctx.setGroup(0, {4, 7});
    const double seeded = 6.0 / 10.0;  // as a seeded item with 6 of 10 rows would have it
    ctx.setList(0, {{seeded, 2, 0}});
    ctx.setList(1, {{seeded, 2, 0}});
    NodePool pool(ctx.holdings);
    RowTreeNode* top = pool.add(0, {4, 7});
    RowTreeNode* below = pool.add(1, {4, 7}, top);
    TableBuffer table(ctx.rows, {0});
    table.setChain(0, 2, {top});
    TableBuffer child(ctx.rows, {1}, 2, 2);
    child.setChain(1, 2, {below});
    std::vector<int32_t> covered{1, 0};
    LowestBar record{seeded, 2, 0};
    tryCandidate(ctx.search, 0, &table.table, &child.table, 1, covered.data(), &record);
    EXPECT_EQ(ctx.results.groupCount, 2);
    EXPECT_EQ(ctx.list(1)[0], (Slot{0.6, 3, 1}));
}

// Covered row 0 and positive row 1 (or negative row N) as the last row, its node below row 0;
// the table around them holds posSupport 2 and negSupport 1.
TEST(ExtendLastRow, FoldsTheAddedPositiveRowsBarIntoTheRecord) {
    struct Case {
        const char* name;
        bool positive;
        LowestBar record;
        Slot lastBar;  // group 1 holds a single item, group 2 two
        int32_t support;
        bool stored;
    };
    const Case cases[] = {
        {"lower bar of the added row admits", true, {1.0, 9, 0}, {0.5, 2, 2}, 1, true},
        {"equal single-item bar of the added row admits",
         true,
         {0.75, 3, 0},
         {0.75, 3, 1},
         1,
         true},
        {"equal multi-item bar does not", true, {0.75, 3, 0}, {0.75, 3, 2}, 1, false},
        {"below the minimum support", true, {1.0, 9, 0}, {0.5, 2, 2}, 4, false},
        {"a negative row brings no bar", false, {1.0, 9, 0}, {}, 1, false},
        {"negative row, group above the record", false, {0.4, 9, 0}, {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 1, 1, c.support);
        ctx.setGroup(1, {5});
        ctx.setGroup(2, {5, 6});
        ctx.setList(1, {c.lastBar});
        const int32_t last = c.positive ? 1 : 3;
        NodePool pool(ctx.holdings);
        RowTreeNode* top = pool.add(0, {4, 7});
        RowTreeNode* below = pool.add(last, {4, 7}, top);
        TableBuffer table(ctx.rows, {last}, 2, 1);
        table.setChain(last, 2, {below});
        std::vector<int32_t> covered{1, 0, 0, 0};
        extendLastRow(ctx.search, &table.table, covered.data(), c.record);
        EXPECT_EQ(ctx.results.groupCount, c.stored ? 4 : 3);
        if (c.stored) {
            // l = 3, n = 1 with the positive row, l = 2, n = 2 with the negative one.
            EXPECT_EQ(ctx.groupRows(3),
                      c.positive ? (std::vector<int32_t>{0, 1}) : std::vector<int32_t>{0});
            if (c.positive) {
                EXPECT_EQ(ctx.list(1)[0], (Slot{0.75, 3, 3}));
            }
        }
    }
}

// Positive rows 0 {1, 2}, 1 {1, 2}, 2 {2, 3, 4} and negative row N {1, 3}, kValue 2, lists as
// seeded from items 2 (3 of 3 rows), 4 (1 of 1) and 1 (2 of 3). Row 1 holds nothing beyond
// row 0 and is skipped; row 0 absorbs it and stores {1, 2}; row 2's group {2, 3, 4} equals its
// single-item bar and replaces it.
TEST(SearchRuleGroups, PrintsTriedRowsAndStoresTheGroupsThatEnterTheLists) {
    SmallRun ctx(3, 1, 2);
    const int32_t n = 3;
    ctx.setGroup(0, {2});
    ctx.setGroup(1, {4});
    ctx.setGroup(2, {1});
    const double twoThirds = 2.0 / 3.0;
    ctx.setList(0, {{1.0, 3, 0}, {twoThirds, 2, 2}});
    ctx.setList(1, {{1.0, 3, 0}, {twoThirds, 2, 2}});
    ctx.setList(2, {{1.0, 3, 0}, {1.0, 1, 1}});
    // Row lists: item 1 (0, 1, N), item 2 (0, 1, 2), item 3 (2, N), item 4 (2).
    NodePool pool(ctx.holdings);
    RowTreeNode* top0 = pool.add(0, {1, 2});
    RowTreeNode* n1 = pool.add(1, {1, 2}, top0);
    pool.add(2, {2}, n1);
    pool.add(n, {1}, n1);
    RowTreeNode* top2 = pool.add(2, {3, 4});
    pool.add(n, {3}, top2);
    TableBuffer root(ctx.rows, {0, 1, 2, n});
    root.setChain(0, 2, {top0});
    root.setChain(1, 2, {});
    root.setChain(2, 3, {top2});
    root.setChain(n, 2, {});

    testing::internal::CaptureStdout();
    searchRuleGroups(ctx.search, &root.table);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0, 2\n2, 3\n");
    EXPECT_EQ(ctx.results.groupCount, 5);
    EXPECT_EQ(ctx.groupItems(3), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(ctx.groupRows(3), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(ctx.groupItems(4), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(ctx.list(0), (std::vector<Slot>{{1.0, 3, 0}, {1.0, 2, 3}}));
    EXPECT_EQ(ctx.list(1), (std::vector<Slot>{{1.0, 3, 0}, {1.0, 2, 3}}));
    EXPECT_EQ(ctx.list(2), (std::vector<Slot>{{1.0, 3, 0}, {1.0, 1, 4}}));
    EXPECT_EQ(ctx.search.minSupport, 1);
}

}  // namespace
}  // namespace quorant
