/*
 * Builds top-k results by hand and checks the text both writers produce. writeAndCheck turns a
 * case's slot lists and stored entries into results over two positive rows, then writes the status
 * and rules blocks to temporary files and compares them. The single-rule test writes one line from
 * the frequent items and the header's support counts.
 */
#include "quorant/rule_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/test_files.h"
#include "tests/quorant/table_copies.h"

namespace quorant {
namespace {

struct Slot {
    int32_t group;  // -1: never filled
    double conf;
    int32_t support;
};

struct Entry {
    std::vector<int32_t> items;
    std::vector<int32_t> rows;  // row ids
};

struct WriterCase {
    const char* name;
    int32_t kValue;
    std::vector<std::vector<Slot>> lists;  // one per positive row
    std::vector<Entry> entries;            // store entries 0, 1, ... as stored
    std::string status, rules;
};

// Two positive rows at data rows 4 and 1, set-aside rows 0 and 3 in file order.
void writeAndCheck(const WriterCase& c) {
    LoadedRows rows{};
    rows.posCount = rows.pTrans = static_cast<int32_t>(c.lists.size());
    rows.totalRows = rows.pTrans + 3;
    rows.rowLineIndex = blockOf<int32_t>({4, 1, 2, 5, 6});
    rows.setAsideRows = blockOf<int32_t>({0, 3});
    rows.setAsideCount = 2;
    TopKResults results = newTopKResults(rows, c.kValue, 4);
    for (size_t r = 0; r < c.lists.size(); ++r) {
        for (int32_t s = 0; s < c.kValue; ++s) {
            const Slot& slot = c.lists[r][s];
            // An unfilled slot is left as newTopKResults made it, and the expected text shows that
            // such a slot still keeps entry 0 in the output.
            if (slot.group == -1) continue;
            results.topkGroup[r][s] = slot.group;
            results.topkConf[r][s] = slot.conf;
            results.topkSupport[r][s] = slot.support;
        }
    }
    for (const Entry& e : c.entries) {
        // Entries are stored in case order, so an entry's old number is its vector index;
        // renumbering keeps that order among the entries some slot refers to.
        int32_t g = results.groupCount++;
        for (size_t i = 0; i < e.items.size(); ++i) results.groupItems[g][i] = e.items[i];
        results.groupItemCount[g] = static_cast<int32_t>(e.items.size());
        for (int32_t r : e.rows) results.groupRows[g][r] = 1;
    }
    common::FileOwner status(std::tmpfile());
    common::FileOwner rules(std::tmpfile());
    writeRuleGroups(results, rows, ResultFiles{status.get(), rules.get(), 1});
    EXPECT_EQ(readBack(status.get()), c.status) << c.name;
    EXPECT_EQ(readBack(rules.get()), c.rules) << c.name;
}

TEST(WriteRuleGroups, ReducesRenumbersAndWritesBothBlocks) {
    const Slot empty = {-1, 0.0, 0};
    // In the first case slots refer to entries 3, 0, 3 and 4, so entries 0, 3 and 4 become 0, 1
    // and 2. The status block gives the group count, then one line per slot rank listing each
    // group of that rank once: rank 0 holds only 1, and rank 1 holds 0 and 2.
    const std::vector<WriterCase> cases = {
        {"only referenced entries are written, renumbered in stored order",
         2,
         {{{3, 0.9, 5}, {0, 0.8, 4}}, {{3, 0.9, 5}, {4, 0.75, 3}}},
         {{{5}, {0}}, {{1, 2}, {1}}, {{2}, {0, 1}}, {{2, 7}, {0, 1}}, {{4, 6, 8}, {1}}},
         "3\n1 \n0 2 \n",
         "5 : 1 0.800000 4\n4 0 3 \n"
         "2 7 : 1 0.900000 5\n4 1 0 3 \n"
         "4 6 8 : 1 0.750000 3\n1 0 3 \n"},
        {"values come from the first filled slot; empty slots count for entry 0",
         2,
         {{{1, 1.0, 3}, empty}, {{1, 1.0, 3}, {0, 0.5, 2}}},
         {{{3}, {1}}, {{3, 5}, {0, 1}}},
         "2\n1 \n0 \n",
         "3 : 1 0.500000 2\n1 0 3 \n"
         "3 5 : 1 1.000000 3\n4 1 0 3 \n"},
        {"nothing stored: entry 0 has no items and no rows of its own",
         1,
         {{empty}, {empty}},
         {},
         "1\n0 \n",
         ": 1 0.000000 0\n0 3 \n"},
    };
    for (const WriterCase& c : cases) writeAndCheck(c);
}

TEST(WriteSingleRule, AllFrequentItemsWithTheSetAsideShare) {
    struct Case {
        std::vector<int32_t> frequentItems;
        int32_t posSupport, negSupport;
        std::string line;
    };
    // Confidence is posSupport over posSupport plus negSupport, and support is posSupport, so 2 /
    // (2 + 1) writes 0.666667 with support 2.
    const std::vector<Case> cases = {
        {{2, 5}, 2, 1, "2 5 : 1 0.666667 2\n"},
        {{}, 0, 3, ": 1 0.000000 0\n"},
        // No set-aside row at all: 0/0 is written as 0.
        {{1, 2, 3}, 0, 0, "1 2 3 : 1 0.000000 0\n"},
    };
    for (const Case& c : cases) {
        ItemStatistics stats = {};
        stats.frequentItems = blockOf(c.frequentItems);
        stats.frequentItemCount = static_cast<int32_t>(c.frequentItems.size());
        RowHeaderTable header = {};
        header.posSupport = c.posSupport;
        header.negSupport = c.negSupport;
        common::FileOwner rules(std::tmpfile());
        writeSingleRule(stats, &header, ResultFiles{nullptr, rules.get(), 1});
        EXPECT_EQ(readBack(rules.get()), c.line);
    }
}

}  // namespace
}  // namespace quorant
