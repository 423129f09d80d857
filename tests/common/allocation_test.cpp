#include "common/allocation.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(RowTable, RowsGoWithTheTableThatHoldsThem) {
    common::RowTable<int> table = common::zeroedRowTable<int>(3, 4);
    EXPECT_EQ(table[2][3], 0);
    table[1][2] = 7;

    common::RowTable<int> moved = std::move(table);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(moved[1][2], 7);

    // A table made without rows frees only the rows it was given; assigning over a table
    // frees the rows it held. The sanitizer runs see any block left behind.
    moved = common::emptyRowTable<int>(3);
    EXPECT_EQ(moved[0], nullptr);
    moved[1] = common::zeroAllocArray<int>(5);
    EXPECT_EQ(moved[1][4], 0);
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
