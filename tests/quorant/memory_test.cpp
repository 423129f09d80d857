/*
 * These tests check the block allocators. allocWrittenBlock must keep every byte written across
 * sizes from zero up to several mebibytes. allocRowBlock gives a table of row pointers whose rows
 * start zeroed, and swapping two pointers trades whole rows without copying their values.
 */
#include "quorant/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace quorant {
namespace {

TEST(WrittenBlock, SmallAndMappedBlocksHoldEveryByte) {
    // Around the size from which blocks are mapped, and well beyond it.
    for (size_t bytes : {size_t{0}, size_t{100}, (size_t{1} << 20) - 17, (size_t{1} << 20) - 16,
                         size_t{3} << 20}) {
        WrittenBlock<unsigned char> block = allocWrittenBlock<unsigned char>(bytes);
        // i * 7 wraps modulo 256, so neighbouring bytes differ and a misplaced byte would be
        // counted.
        for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(i * 7);
        size_t wrong = 0;
        for (size_t i = 0; i < bytes; ++i) wrong += block[i] != static_cast<unsigned char>(i * 7);
        EXPECT_EQ(wrong, 0u) << bytes;
    }
}

TEST(RowBlock, RowsStartZeroedApartAndMayTradePlaces) {
    Block<int32_t*> table = allocRowBlock<int32_t>(3, 5);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(table[r][c], 0);
    }
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 5; ++c) table[r][c] = 10 * r + c;
    }
    // Rows 0 and 2 swap contents, and row 1 must stay as it was.
    std::swap(table[0], table[2]);
    for (int32_t c = 0; c < 5; ++c) {
        EXPECT_EQ(table[0][c], 20 + c);
        EXPECT_EQ(table[1][c], 10 + c);
        EXPECT_EQ(table[2][c], c);
    }
}

}  // namespace
}  // namespace quorant
