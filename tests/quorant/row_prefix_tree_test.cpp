/*
 * Checks the row prefix tree in two ways: hand-made item row lists are laid out as paths of row
 * nodes with each item attached along its list, and a full load becomes a tree whose top-level
 * nodes start the header table's chains. Two helpers support the checks, one printing a tree as
 * text and one confirming that its nodes sit in the node block in preorder.
 */
#include "quorant/row_prefix_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/quorant/loaded_rows_fixture.h"
#include "tests/quorant/table_copies.h"

namespace quorant {
namespace {

// A tree as text, top-level nodes by position: row(count:items){children}.
std::string dumpNodes(const RowTreeNode* node) {
    std::string text;
    // Walks the sibling list from the given node, so each call prints one level and recurses into
    // children in braces; 0(2:4,7){3(2:4,7)} is row 0 holding items 4 and 7 with one child, row 3.
    for (; node != nullptr; node = node->nextSibling) {
        text += std::to_string(node->rowId) + "(" + std::to_string(node->count) + ":";
        for (int32_t i = 0; i < node->itemCount; ++i) {
            text += (i > 0 ? "," : "") + std::to_string(node->items[i]);
        }
        text += ")";
        if (node->firstChild != nullptr) text += "{" + dumpNodes(node->firstChild) + "}";
    }
    return text;
}

std::string dumpTree(const RowPrefixTree& tree) {
    std::string text;
    for (int32_t p = 0; p < tree.rootCount; ++p) {
        // A position without a top-level node holds null and adds nothing, so the dump lists
        // top-level nodes in position order only.
        if (tree.roots[p] != nullptr) text += dumpNodes(tree.roots[p]);
    }
    return text;
}

// Whether a preorder walk, top-level nodes by position, meets the nodes in block order.
bool nodesStandInDepthFirstOrder(const RowPrefixTree& tree) {
    int32_t next = 0;
    // next counts the nodes met so far, and each node must be exactly the next element of the node
    // block; a mismatch anywhere in the recursion stops the walk.
    std::function<bool(const RowTreeNode*)> walk = [&](const RowTreeNode* node) {
        for (; node != nullptr; node = node->nextSibling) {
            if (node != &tree.nodes[next++] || !walk(node->firstChild)) return false;
        }
        return true;
    };
    for (int32_t p = 0; p < tree.rootCount; ++p) {
        if (!walk(tree.roots[p])) return false;
    }
    // Requiring every node to be reached also rules out block entries that no walk visits.
    return next == tree.nodeCount;
}

TEST(RowPrefixTree, PathsAndNodeItemLists) {
    // Positive rows 0 .. 3 at positions 0 .. 3, the negative row 5 (= pTrans) at position 4.
    struct ItemRows {
        int32_t item;
        std::vector<int16_t> rows;
    };
    struct Case {
        const char* name;
        std::vector<ItemRows> items;  // in ascending item value, as the loader inserts them
        std::string tree;
    };
    const std::vector<Case> cases = {
        {"equal lists share one path", {{4, {0, 3}}, {7, {0, 3}}}, "0(2:4,7){3(2:4,7)}"},
        {"a longer list extends the path",
         {{4, {0, 3}}, {7, {0, 3, 5}}},
         "0(2:4,7){3(2:4,7){5(1:7)}}"},
        {"siblings by position", {{4, {0, 3}}, {9, {0, 2}}}, "0(2:4,9){2(1:9)3(1:4)}"},
        {"a sibling made before the first child",
         {{4, {0, 3}}, {6, {0, 1, 5}}, {9, {0, 2}}},
         "0(3:4,6,9){1(1:6){5(1:6)}2(1:9)3(1:4)}"},
        {"separate top-level nodes", {{2, {1, 3}}, {3, {3}}, {8, {}}}, "1(1:2){3(1:2)}3(1:3)"},
    };
    for (const Case& c : cases) {
        // Five entries over six row ids; row id 4 gets no position here, and the negative row 5
        // takes position 4.
        RowHeaderTable header = newRowHeaderTable(5, 6);
        for (int32_t p = 0; p < 4; ++p) header.positionOfRow[p] = p;
        header.positionOfRow[5] = 4;
        std::vector<std::vector<int16_t>> lists;
        for (const ItemRows& i : c.items) lists.push_back(i.rows);
        TransposedTable table = transposedTableOf(lists);
        int32_t listCount = static_cast<int32_t>(c.items.size());
        Block<int32_t> pathOrder = listsInPathOrder(table, listCount);
        RowPrefixTree tree = createRowPrefixTree(&header, table, pathOrder.get(), listCount);
        for (const ItemRows& i : c.items) {
            // Items attach in ascending value, so each node's item list is ascending and its count
            // equals the items attached to it, as in 0(3:4,6,9).
            attachItemToPath(i.rows.data(), static_cast<int32_t>(i.rows.size()), tree, i.item);
        }
        EXPECT_EQ(dumpTree(tree), c.tree) << c.name;
        EXPECT_TRUE(nodesStandInDepthFirstOrder(tree)) << c.name;
    }
}

class BuildRowPrefixTreeTest : public LoadedRowsTest {
protected:
    // Loads the file and builds the tree over it, as a run does.
    void load(const char* text, int32_t support, int32_t pTrans, int32_t nTrans) {
        loadFile(text, support, pTrans, nTrans);
        ASSERT_TRUE(loaded_.has_value());
        Block<int32_t> pathOrder =
            listsInPathOrder(loaded_->rowLists, loaded_->stats.frequentItemCount);
        tree_ = buildRowPrefixTree(*loaded_, pathOrder.get());
    }

    // Stays empty when load's assertion fails, because ASSERT_TRUE returns from load before the
    // tree is built; each test checks it before use.
    std::optional<RowPrefixTree> tree_;
};

TEST_F(BuildRowPrefixTreeTest, BuildsTheTreeOverTheKeptRows) {
    load(mixedRowsFile, 1, 5, 2);
    ASSERT_TRUE(tree_.has_value());
    for (int32_t p = 0; p < 4; ++p) {
        // Each header entry's chain starts at the top-level node at its own position.
        EXPECT_EQ(loaded_->header.entries[p].nodeChain, tree_->roots[p]);
    }
    // Row 2's nodes hold 2 + 2 + 1 = 5 items, row 1's hold 3 and row 0's hold 2, and the negative
    // row 5 has no node.
    EXPECT_EQ(dumpTree(*tree_), "0(2:1,2){2(2:1,2)}1(3:3,4,6){2(2:3,4)}2(1:5)");
}

TEST_F(BuildRowPrefixTreeTest, WithoutFrequentItemsTheTreeIsEmpty) {
    load(noFrequentItemsFile, 5, 2, 1);
    ASSERT_TRUE(tree_.has_value());
    EXPECT_EQ(dumpTree(*tree_), "");
}

}  // namespace
}  // namespace quorant
