#include "quorant/projected_table.h"

#include <gtest/gtest.h>

#include "quorant/topk_lists.h"

#include "tests/quorant/search_fixture.h"

namespace quorant {
namespace {

using Chain = std::vector<const RowTreeNode*>;

// Projects the entry at position of the table into a fresh child table.
struct Projection {
    Projection(SearchContext& search, const RowHeaderTable& table, int32_t position,
               LowestBar bar = {1.0, 99, 0})
        : child(*search.rows, {}, 0, 0, table.entryCount),
          covered(search.rows->totalRows, 0),
          record(bar) {
        covered[table.entries[position].rowId] = 1;
        initProjectedTable(*search.rows, position, &table, &child.table);
        markChainItems(search, table.entries[position].nodeChain);
        maxPathPositives =
            projectTable(search, position, &table, &child.table, covered.data(), &record);
    }
    std::vector<int32_t> rows() const {
        std::vector<int32_t> ids;
        for (int32_t e = 0; e < child.table.entryCount; ++e)
            ids.push_back(child.table.entries[e].rowId);
        return ids;
    }
    TableBuffer child;
    std::vector<int32_t> covered;
    LowestBar record;
    int32_t maxPathPositives = 0;
};

// Row 0 holds items 4, 7 and 9; items 4 and 7 have the row list (0, 3), item 9 (0, 5).
TEST(ProjectTable, KeepsARowSharingTwoItemsAndDropsOneSharingOne) {
    SmallRun ctx(6, 0, 1);
    NodePool pool(ctx.holdings);
    RowTreeNode* top = pool.add(0, {4, 7, 9});
    RowTreeNode* n3 = pool.add(3, {4, 7}, top);
    pool.add(5, {9}, top);
    TableBuffer root(ctx.rows, {0, 1, 2, 3, 4, 5});
    root.setChain(0, 3, {top});

    Projection q(ctx.search, root.table, 0);
    EXPECT_EQ(q.rows(), std::vector<int32_t>{3});
    EXPECT_EQ(q.child.table.entries[0].itemCount, 2);
    EXPECT_EQ(q.child.chainAt(0), Chain{n3});
    EXPECT_EQ(q.maxPathPositives, 1);
    EXPECT_EQ(q.child.table.posSupport, 1);
    EXPECT_EQ(q.child.table.negSupport, 0);
    EXPECT_EQ(q.child.table.posEntryCount, 1);
    for (int32_t row = 0; row < 6; ++row) {
        EXPECT_EQ(q.child.table.positionOfRow[row], row == 3 ? 0 : -1) << "row " << row;
    }
}

// Items 4, 7 on rows (0, 1, 2), item 9 on (0, 2), item 12 on (0, 1). Below row 0 the row-2
// node under row 1 is counted but left out of the chains until row 1 has been tried.
TEST(ProjectTable, LinksOnlyTheFirstNodeOfEachPathThenPushDownHandsOnTheRest) {
    SmallRun ctx(3, 0, 1);
    NodePool pool(ctx.holdings);
    RowTreeNode* top = pool.add(0, {4, 7, 9, 12});
    RowTreeNode* n1 = pool.add(1, {4, 7, 12}, top);
    RowTreeNode* n2Deep = pool.add(2, {4, 7}, n1);
    RowTreeNode* n2Near = pool.add(2, {9}, top);
    TableBuffer root(ctx.rows, {0, 1, 2});
    root.setChain(0, 4, {top});

    Projection q(ctx.search, root.table, 0);
    EXPECT_EQ(q.rows(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(q.child.table.entries[0].itemCount, 3);
    EXPECT_EQ(q.child.table.entries[1].itemCount, 3);
    EXPECT_EQ(q.child.chainAt(0), Chain{n1});
    EXPECT_EQ(q.child.chainAt(1), Chain{n2Near});
    EXPECT_EQ(q.maxPathPositives, 2);  // the path 1, 2 carries two positive rows

    pushDownRow(0, &q.child.table);
    EXPECT_EQ(q.child.chainAt(1), (Chain{n2Deep, n2Near}));
}

// Items 4, 7 on rows (0, 1, 2), item 9 on (0, 1, N) with N negative: choosing row 0 absorbs
// row 1, keeps row 2 (reached below the absorbed row's node) and drops N.
TEST(ProjectTable, AbsorbsARowHoldingEveryItemAndRelinksTheNodesBelowIt) {
    struct Case {
        const char* name;
        LowestBar before;
        Slot row1Bar;
        LowestBar after;
    };
    // Group 1 holds one item, group 2 two.
    const Case cases[] = {
        {"lower multi-item bar: single-item mark kept", {0.9, 5, 1}, {0.8, 7, 2}, {0.8, 7, 1}},
        {"lower single-item bar", {0.9, 5, 0}, {0.9, 4, 1}, {0.9, 4, 1}},
        {"equal single-item bar: no change", {0.9, 5, 0}, {0.9, 5, 1}, {0.9, 5, 0}},
        {"higher bar: no change", {0.9, 5, 0}, {0.95, 1, 1}, {0.9, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 1, 1);
        const int32_t n = 3;
        ctx.setGroup(1, {4});
        ctx.setGroup(2, {4, 7});
        ctx.setList(1, {c.row1Bar});
        NodePool pool(ctx.holdings);
        RowTreeNode* top = pool.add(0, {4, 7, 9});
        RowTreeNode* n1 = pool.add(1, {4, 7, 9}, top);
        RowTreeNode* n2 = pool.add(2, {4, 7}, n1);
        pool.add(n, {9}, n1);
        TableBuffer root(ctx.rows, {0, 1, 2, n});
        root.setChain(0, 3, {top});

        Projection q(ctx.search, root.table, 0, c.before);
        EXPECT_EQ(q.rows(), std::vector<int32_t>{2});
        EXPECT_EQ(q.child.chainAt(0), Chain{n2});
        EXPECT_EQ(q.child.table.posSupport, 2);
        EXPECT_EQ(q.child.table.negSupport, 0);
        EXPECT_EQ(q.covered, (std::vector<int32_t>{1, 1, 0, 0}));
        EXPECT_EQ(q.maxPathPositives, 2);
        EXPECT_EQ(q.record.barConf, c.after.barConf);
        EXPECT_EQ(q.record.barSupport, c.after.barSupport);
        EXPECT_EQ(q.record.barSingle, c.after.barSingle);
    }
}

// Items 4 and 7 on rows (0, N): N is absorbed; a child in the new table counts one row on
// the path bound, whatever its class.
TEST(ProjectTable, AbsorbsANegativeRow) {
    SmallRun ctx(1, 1, 1);
    NodePool pool(ctx.holdings);
    RowTreeNode* top = pool.add(0, {4, 7});
    pool.add(1, {4, 7}, top);
    TableBuffer root(ctx.rows, {0, 1});
    root.setChain(0, 2, {top});

    Projection q(ctx.search, root.table, 0);
    EXPECT_EQ(q.child.table.entryCount, 0);
    EXPECT_EQ(q.child.table.posSupport, 1);
    EXPECT_EQ(q.child.table.negSupport, 1);
    EXPECT_EQ(q.covered, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(q.maxPathPositives, 1);
}

// A table without row 1: the nodes below row 1's node go to the chains of rows 2 and N,
// entering at the head.
TEST(PushDownRow, LooksBelowNodesOfRowsOutsideTheTable) {
    SmallRun ctx(3, 1, 1);
    const int32_t n = 3;
    NodePool pool(ctx.holdings);
    RowTreeNode* top = pool.add(0, {4, 7, 9});
    RowTreeNode* n1 = pool.add(1, {4, 7, 9}, top);
    RowTreeNode* n2 = pool.add(2, {4, 7}, n1);
    RowTreeNode* nN = pool.add(n, {9}, n1);
    RowTreeNode* other = pool.add(2, {5});
    TableBuffer table(ctx.rows, {0, 2, n});
    table.setChain(0, 3, {top});
    table.setChain(2, 3, {other});

    pushDownRow(0, &table.table);
    EXPECT_EQ(table.chainAt(1), (Chain{n2, other}));
    EXPECT_EQ(table.chainAt(2), Chain{nN});
}

// Positive rows 0 .. 2, negative rows 3 and 4; row 0 carries one item along the path given.
// A path counts the child's positive rows on it, and its first row below row 0 once more
// when that row is a negative row of the child.
TEST(ProjectTable, MostPathPositivesCountsTheChildsPositiveRowsOnOnePath) {
    struct Case {
        const char* name;
        std::vector<int32_t> tableRows;
        std::vector<int32_t> pathBelow;
        int32_t expected;
    };
    const Case cases[] = {
        {"positive rows below", {0, 1, 2, 3, 4}, {1, 2, 3}, 2},
        {"a negative first row counts once", {0, 1, 2, 3, 4}, {3, 4}, 1},
        {"a first row outside the table adds nothing", {0, 2, 3, 4}, {1, 2}, 1},
        {"no row below", {0, 1, 2, 3, 4}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallRun ctx(3, 2, 1);
        NodePool pool(ctx.holdings);
        RowTreeNode* top = pool.add(0, {4});
        RowTreeNode* node = top;
        for (int32_t row : c.pathBelow) node = pool.add(row, {4}, node);
        TableBuffer root(ctx.rows, c.tableRows);
        root.setChain(0, 1, {top});
        Projection q(ctx.search, root.table, 0);
        EXPECT_EQ(q.maxPathPositives, c.expected);
    }
}

}  // namespace
}  // namespace quorant
