/*
 * Loads small fixture files through the shared loaded-rows fixture and checks how a load sorts
 * rows into kept positive, kept negative and set-aside rows, numbers the kept rows and fills the
 * root header table. A file the loader refuses leaves no loaded data.
 */
#include "quorant/row_numbering.h"

#include <gtest/gtest.h>

#include "tests/quorant/loaded_rows_fixture.h"

namespace quorant {
namespace {

using LoadDataTest = LoadedRowsTest;

// The counts a load leaves in its statistics, its rows and its root table.
struct LoadCounts {
    // Field order matches the braced lists the tests pass to expectCounts, so swapping two fields
    // swaps what gets checked.
    int32_t frequentItems, setAside, posSupport, negSupport, entries, posEntries;
};

void expectCounts(const LoadedData& loaded, const LoadCounts& expected) {
    EXPECT_EQ(loaded.stats.frequentItemCount, expected.frequentItems);
    EXPECT_EQ(loaded.rows.setAsideCount, expected.setAside);
    EXPECT_EQ(loaded.header.posSupport, expected.posSupport);
    EXPECT_EQ(loaded.header.negSupport, expected.negSupport);
    EXPECT_EQ(loaded.header.entryCount, expected.entries);
    EXPECT_EQ(loaded.header.posEntryCount, expected.posEntries);
}

TEST_F(LoadDataTest, ClassifiesAndNumbersTheRows) {
    loadFile(mixedRowsFile, 1, 5, 2);
    ASSERT_TRUE(loaded_.has_value());
    expectCounts(*loaded_, {6, 2, 1, 1, 4, 3});
    EXPECT_EQ(loaded_->rows.posCount, 3);
    EXPECT_EQ(loaded_->rows.negCount, 1);
    ASSERT_EQ(loaded_->rows.setAsideCount, 2);
    EXPECT_EQ(loaded_->rows.setAsideRows[0], 3);
    EXPECT_EQ(loaded_->rows.setAsideRows[1], 6);
    // Ids follow ascending counts of frequent items: the rows read 1st, 2nd, 3rd get 2, 0, 1.
    const int32_t rowIds[4] = {0, 1, 2, 5};
    // Positive entries come in ascending frequent-item count (2, 3, 5), and the negative row 5
    // closes the table with a count of 0.
    const int32_t counts[4] = {2, 3, 5, 0};
    const int32_t lines[4] = {1, 2, 0, 5};
    for (int32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(loaded_->header.entries[p].rowId, rowIds[p]);
        EXPECT_EQ(loaded_->header.entries[p].itemCount, counts[p]);
        EXPECT_EQ(loaded_->header.positionOfRow[rowIds[p]], p);
        EXPECT_EQ(loaded_->rows.rowLineIndex[rowIds[p]], lines[p]);
    }
    // Row id 3 lies between the positive ids 0 .. 2 and pTrans 5, so no entry holds it.
    EXPECT_EQ(loaded_->header.positionOfRow[3], -1);
}

TEST_F(LoadDataTest, WithoutFrequentItemsEveryRowIsSetAside) {
    loadFile(noFrequentItemsFile, 5, 2, 1);
    ASSERT_TRUE(loaded_.has_value());
    // With every row set aside, posSupport 2 and negSupport 1 match pTrans 2 and nTrans 1.
    expectCounts(*loaded_, {0, 3, 2, 1, 0, 0});
}

TEST_F(LoadDataTest, BadFileLoadsNothing) {
    loadFile("@data\n1 2 1\n", 1, 2, 0);
    EXPECT_FALSE(loaded_.has_value());
}

}  // namespace
}  // namespace quorant
