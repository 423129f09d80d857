#include "quorant/data_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/order_cases.h"
#include "tests/common/test_files.h"

namespace quorant {
namespace {

struct RowCase {
    const char* name;
    std::string text;  // the whole file
    int32_t label;     // of the first data row
    std::vector<int32_t> items;
};

// The first pass over the data file the arguments name: what it read, whether it took the
// file and what it printed.
struct FirstPass {
    explicit FirstPass(const miners::RuleGroupArguments& args) {
        DataSource source{&args, nullptr, stdout};
        TransactionReader reader;
        allocTransactionReader(source, reader);
        ::testing::internal::CaptureStdout();
        ok = readDataFile(source, reader, stats, rows);
        printed = ::testing::internal::GetCapturedStdout();
    }

    ItemStatistics stats = {};
    DataRows rows = {};
    bool ok;
    std::string printed;
};

class DataReaderTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = scratchPath("data_reader_test.txt"); }
    void TearDown() override { std::remove(path_.c_str()); }

    // The arguments for a file of the given text with pTrans rows of class 1 and nTrans of
    // others, over the given items.
    miners::RuleGroupArguments argumentsFor(const std::string& text, int32_t pTrans, int32_t nTrans,
                                            int32_t support = 0, int32_t numItems = 50) {
        writeTextFile(path_, text);
        return {path_.c_str(), 1, support, pTrans, nTrans, numItems, 1, "", ""};
    }

    std::string path_;
};

TEST_F(DataReaderTest, FirstRowFollowsTheRowRules) {
    const std::vector<RowCase> cases = {
        {"repeats count once", "@data\n3, 7, 7, 12, 1\n", 1, {3, 7, 12}},
        {"spaces only, item 0 ignored", "@data\n5 9 0 2\n", 2, {5, 9}},
        {"label alone", "@data\n4\n", 4, {}},
        {"token-less lines skipped", "@data\n\n , ,\n1, 2, 3, , \n", 3, {1, 2}},
        {"a tab is no delimiter", "@data\n3\t5\t1\n", 3, {}},
        {"tokens read as atoi does", "@data\n0, abc, 12x, +4, 7\n", 7, {12, 4}},
        {"white space and a sign before the digits", "@data\n2 \v\t-3x\n", -3, {2}},
        {"two signs read as 0", "@data\n+-5\n", 0, {}},
        {"large labels saturate", "@data\n99999999999\n", INT32_MAX, {}},
        {"however many digits", "@data\n3333333333333333333333333\n", INT32_MAX, {}},
        {"nine digits", "@data\n999999999\n", 999999999, {}},
        {"ten digits within 32 bits", "@data\n2147483646\n", 2147483646, {}},
        {"large negative labels saturate", "@data\n-99999999999\n", INT32_MIN, {}},
        {"the least 32-bit label", "@data\n-2147483648\n", INT32_MIN, {}},
        {"carriage returns", "@data\r\n2,3\r\n", 3, {2}},
        {"last line without its end", "@data\n6 8 1", 1, {6, 8}},
        {"@DATA does not end the header", "@DATA\n7 2\n@data\n5 1\n", 1, {5}},
        {"@database ends the header", "x\n @data\n@dat\n@database\n9 1\n", 1, {9}},
    };
    for (const RowCase& c : cases) {
        miners::RuleGroupArguments args = argumentsFor(c.text, 1, 0);
        DataSource source{&args, nullptr, stdout};
        TransactionReader reader;
        allocTransactionReader(source, reader);
        ASSERT_TRUE(beginDataPass(source, reader)) << c.name;
        EXPECT_TRUE(readDataRow(source, reader)) << c.name;
        EXPECT_EQ(reader.label, c.label) << c.name;
        std::vector<int32_t> items(reader.rowItems.get(),
                                   reader.rowItems.get() + reader.rowItemCount);
        EXPECT_EQ(items, c.items) << c.name;
    }
}

TEST_F(DataReaderTest, SupportsFrequentItemsAndOrder) {
    // Item 4: 3 positive rows (frequent at support 3); item 9: 2 positive and 3 negative rows.
    FirstPass pass(argumentsFor("@data\n4 9 1\n4 9 1\n4 1\n9 2\n9 2\n9 4 2\n", 3, 3, 3));
    EXPECT_EQ(pass.printed, "");
    ASSERT_TRUE(pass.ok);
    EXPECT_EQ(pass.stats.itemPosSupport[4], 3);
    EXPECT_EQ(pass.stats.itemNegSupport[4], 1);
    EXPECT_EQ(pass.stats.itemPosSupport[9], 2);
    EXPECT_EQ(pass.stats.itemNegSupport[9], 3);
    ASSERT_EQ(pass.stats.frequentItemCount, 1);
    EXPECT_EQ(pass.stats.frequentIndex[4], 0);
    EXPECT_EQ(pass.stats.frequentIndex[9], -1);
    EXPECT_EQ(pass.stats.itemOrder[0], 4);
}

TEST_F(DataReaderTest, KeepsEveryRowsDistinctItemsAndClass) {
    // Steps up and down of one to three bytes, and enough of them to make the block of the
    // kept rows grow several times.
    std::string text = "@data\n";
    std::vector<std::vector<int32_t>> expected;
    for (int32_t row = 0; row < 60; ++row) {
        std::vector<int32_t> items;
        for (int32_t i = 0; i < 40; ++i) items.push_back(1 + (row + 5 * i) % 49 * 6121);
        for (int32_t item : items) text += std::to_string(item) + ", " + std::to_string(item) + " ";
        text += row % 3 == 0 ? "2\n" : "1\n";
        expected.push_back(items);
    }
    FirstPass pass(argumentsFor(text, 40, 20, 1, 300000));
    EXPECT_EQ(pass.printed, "");
    ASSERT_TRUE(pass.ok);
    for (int32_t row = 0; row < 60; ++row) {
        DataRowWalk walk = walkDataRow(pass.rows, row);
        std::vector<int32_t> kept;
        for (int32_t item = 0; nextRowItem(walk, &item);) kept.push_back(item);
        EXPECT_EQ(kept, expected[row]) << row;
        EXPECT_EQ(pass.rows.positive[row], row % 3 != 0) << row;
    }
}

TEST_F(DataReaderTest, ContractBreachesAreReportedOnce) {
    const std::string longLine = "@data\n" + std::string(199998, '7') + " 1\n";
    const std::string longBlanks = "@data\n3 1" + std::string(199998, ' ') + ",\r\n";
    // Read in pieces of the buffer's size, this header line would seem to hold a marker.
    const std::string longHeader = std::string(199999, 'h') + "@data\n@data\n3 1\n";
    struct BadCase {
        const char* name;
        std::string text;
        int32_t pTrans, nTrans;
        std::string message;  // empty: the file is good
    };
    const std::vector<BadCase> cases = {
        {"fewer rows", "@data\n1 2 1\n\n", 2, 0, "2: 1 data rows, 2 declared\n"},
        {"no data marker", "1 2 1\n", 1, 0, "2: no line beginning with \"@data\"\n"},
        {"empty file", "", 1, 0, "2: no line beginning with \"@data\"\n"},
        // Bytes that are no number read as item 0 (no item) and label 0, as atoi reads them.
        {"binary garbage", std::string("@data\n\x89PNG\r\n\x1a\n\0\xff 1\n", 17), 1, 0,
         "2: 0 rows of class 1 and 1 of other classes, 1 and 0 declared\n"},
        {"item too large", "@data\n1 1\n , \n4 50 1\n", 2, 0,
         "2: line 4: item 50 is outside 1 .. 49\n"},
        {"negative item", "@data\n-5 1\n", 1, 0, "2: line 2: item -5 is outside 1 .. 49\n"},
        {"class counts", "@data\n1 1\n2 1\n3 2\n", 1, 2,
         "2: 2 rows of class 1 and 1 of other classes, 1 and 2 declared\n"},
        {"over-long line", longLine, 1, 0, "2: line 2 is longer than 199999 characters\n"},
        {"rows after the last are never read", "@data\n1 1\n99 -5 1\n" + longLine, 1, 0, ""},
        {"blanks beyond the buffer hold no token", longBlanks, 1, 0, ""},
        {"header lines may be long", longHeader, 1, 0, ""},
    };
    for (const BadCase& c : cases) {
        FirstPass pass(argumentsFor(c.text, c.pTrans, c.nTrans));
        std::string expected = c.message.empty() ? "" : "Error: " + path_ + c.message.substr(1);
        EXPECT_EQ(pass.printed, expected) << c.name;
        EXPECT_EQ(pass.ok, c.message.empty()) << c.name;
    }
}

TEST_F(DataReaderTest, MissingFileIsReported) {
    miners::RuleGroupArguments args = argumentsFor("", 1, 0);
    args.datafile = "no/such/file.txt";
    FirstPass pass(args);
    EXPECT_EQ(pass.printed, "Error: no/such/file.txt: cannot open for reading\n");
    EXPECT_FALSE(pass.ok);
}

TEST(OrderItemsByConfidence, DescendingConfidenceThenPositiveSupport) {
    // Counts per item value: 8/2 and 4/1 share the confidence 0.8, 9/3 has 0.75; items 5, 6
    // and 7 are equal in both counts.
    int32_t pos[8] = {0, 4, 9, 8, 0, 2, 2, 2};
    int32_t neg[8] = {0, 1, 3, 2, 0, 5, 5, 5};
    const std::vector<common::OrderCase> cases = {
        {{1, 2, 3}, {3, 1, 2}},
        {{3, 2, 1}, {3, 1, 2}},
        {{2, 1, 3}, {3, 1, 2}},
        // Equal items come out of the ascending start in the order the scheme gives.
        {{5, 6, 7}, {7, 6, 5}},
        {{1, 5, 6, 7}, {1, 5, 7, 6}},
    };
    common::expectOrders(
        cases, [&](int32_t* items, int32_t n) { orderItemsByConfidence(items, n, pos, neg); });
}

}  // namespace
}  // namespace quorant
