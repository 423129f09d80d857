#include "common/allocation.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(RowTable, RowsStartZeroedAndMoveWithTheirOwner) {
    common::RowTable<int> table(3, 4);
    EXPECT_EQ(table[2][3], 0);
    table[1][2] = 7;

    common::RowTable<int> moved = std::move(table);
    EXPECT_FALSE(table.made());
    EXPECT_EQ(table.rowCount(), 0u);
    ASSERT_TRUE(moved.made());
    EXPECT_EQ(moved[1][2], 7);

    // Assigning over a table that holds rows frees them; the sanitizer runs see any leak.
    moved = common::RowTable<int>(1, 1);
    EXPECT_EQ(moved.rowCount(), 1u);
}

TEST(ReserveBlock, GrowsByHalfAndKeepsWhatTheBlockHolds) {
    common::Block<int> block;
    size_t allocated = 0;
    common::reserveBlock(block, &allocated, 3);
    EXPECT_EQ(allocated, 16u);
    for (int i = 0; i < 16; ++i) block[i] = i;

    common::reserveBlock(block, &allocated, 17);
    EXPECT_EQ(allocated, 24u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], i);

    common::reserveBlock(block, &allocated, 20);
    EXPECT_EQ(allocated, 24u);
}

}  // namespace
