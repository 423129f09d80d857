/*
 * Checks seedTopKLists, which fills each positive row's top-k list with single-item groups, taken
 * from the best items down. seedAndCheck builds the loader's state by hand, orders the items with
 * orderItemsByConfidence, seeds the lists, and renders slots and groups as strings. Each case can
 * then state its expected lists on one line. The cases cover full lists, an item held only by
 * negative rows, equal counts, and a run with no positive rows.
 */
#include "quorant/topk_seeding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/quorant/table_copies.h"

namespace quorant {
namespace {

struct SeedItem {
    int32_t item, pos, neg;
    std::vector<int16_t> rows;  // ascending row ids; ids from posCount on are negative
};

struct SeedCase {
    const char* name;
    int32_t posCount, kValue;
    std::vector<SeedItem> items;  // ascending item value
    std::string slots;            // per row: group@conf/support per slot, "-" when empty
    std::string groups;           // per group: item:rows
};

// An empty slot is recognised by confidence 0.0. Slots within a row are separated by spaces and
// rows by " / ".
std::string describeSlots(const TopKResults& results) {
    std::string text;
    char cell[64];
    for (int32_t r = 0; r < results.posCount; ++r) {
        if (r > 0) text += " / ";
        for (int32_t s = 0; s < results.kValue; ++s) {
            if (results.topkConf[r][s] == 0.0) {
                std::snprintf(cell, sizeof cell, "%s-", s > 0 ? " " : "");
            } else {
                std::snprintf(cell, sizeof cell, "%s%d@%g/%d", s > 0 ? " " : "",
                              results.topkGroup[r][s], results.topkConf[r][s],
                              results.topkSupport[r][s]);
            }
            text += cell;
        }
    }
    return text;
}

// Every seeded group must hold exactly one item. Rows are written as bare digits, which stays
// readable because totalRows is posCount + 2, at most 5 in these cases.
std::string describeGroups(const TopKResults& results) {
    std::string text;
    for (int32_t g = 0; g < results.groupCount; ++g) {
        EXPECT_EQ(results.groupItemCount[g], 1);
        text += (g > 0 ? " " : "") + std::to_string(results.groupItems[g][0]) + ":";
        for (int32_t r = 0; r < results.totalRows; ++r) {
            if (results.groupRows[g][r] != 0) text += std::to_string(r);
        }
    }
    return text;
}

// Sets up the run as the loader leaves it before seeding, seeds, and describes the result.
void seedAndCheck(const SeedCase& c) {
    int32_t numItems = 10;
    int32_t n = static_cast<int32_t>(c.items.size());
    LoadedRows rows{};
    rows.posCount = rows.pTrans = c.posCount;
    // Two negative rows follow the positives. With posCount 2 they are rows 2 and 3.
    rows.totalRows = c.posCount + 2;
    // All per-item vectors have numItems entries, so item values must stay below 10. frequentIndex
    // -1 marks values no case item uses.
    std::vector<int32_t> pos(numItems), neg(numItems), frequentIndex(numItems, -1), order;
    std::vector<std::vector<int16_t>> rowLists;
    for (int32_t f = 0; f < n; ++f) {
        const SeedItem& i = c.items[f];
        pos[i.item] = i.pos;
        neg[i.item] = i.neg;
        frequentIndex[i.item] = f;
        order.push_back(i.item);
        rowLists.push_back(i.rows);
    }
    // order starts in ascending item value and is re-sorted by the same positive and negative
    // counts the seeding reads.
    orderItemsByConfidence(order.data(), n, pos.data(), neg.data());
    ItemStatistics stats = {};
    stats.itemPosSupport = blockOf(pos);
    stats.itemNegSupport = blockOf(neg);
    stats.frequentIndex = blockOf(frequentIndex);
    stats.frequentItemCount = n;
    stats.itemOrder = blockOf(order);
    TransposedTable table = transposedTableOf(rowLists);
    TopKResults results = newTopKResults(rows, c.kValue, n);
    seedTopKLists(results, stats, table);
    EXPECT_EQ(describeSlots(results), c.slots) << c.name;
    EXPECT_EQ(describeGroups(results), c.groups) << c.name;
}

TEST(SeedTopKLists, FillsListsFromTheBestItemsDown) {
    // In the first case the confidences are 9/10, 8/10 and 7/10, so items 8, 6 and 4 take groups
    // 0, 1 and 2. Row 0 keeps the two best. Row 1 holds only item 4. Group 2 still records row 0.
    // In the second case row 1 is negative when posCount is 1.
    const std::vector<SeedCase> cases = {
        {"best two of three, the third still lists the row",
         2,
         2,
         {{4, 7, 3, {0, 1}}, {6, 8, 2, {0}}, {8, 9, 1, {0}}},
         "0@0.9/9 1@0.8/8 / 2@0.7/7 -",
         "8:0 6:0 4:01"},
        {"an item no kept positive row holds takes no number",
         1,
         1,
         {{1, 5, 0, {1}}, {3, 4, 1, {0}}},
         "0@0.8/4",
         "3:0"},
        {"of two items with equal counts only the first in order is seeded",
         2,
         1,
         {{2, 6, 1, {0}}, {3, 6, 1, {1}}, {5, 3, 1, {0, 1}}},
         "1@0.75/3 / 0@0.857143/6",
         "3:1 5:01"},
        {"seeding ends once every slot is full",
         3,
         1,
         {{1, 8, 2, {0}}, {2, 9, 1, {0, 1, 2}}, {7, 9, 0, {2}}},
         "1@0.9/9 / 1@0.9/9 / 0@1/9",
         "7:2 2:012"},
        {"no kept positive row, no seeding", 0, 2, {{1, 5, 0, {0}}}, "", ""},
    };
    for (const SeedCase& c : cases) seedAndCheck(c);
}

}  // namespace
}  // namespace quorant
