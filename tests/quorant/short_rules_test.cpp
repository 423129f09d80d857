#include "quorant/classifier/short_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorant::classifier {
namespace {

// A hand-worked group over six training rows holding items 1 … 5 in rows 0, 1, 2. Outside
// the group, item 1 is missing from rows 4 and 5, item 2 from 3 and 5, item 3 from 3 and 4,
// item 4 from none, and item 5 (and 6) from 3, 4 and 5.
TEST(ShortRules, CoversOfTheRowsToLeaveOut) {
    auto rows = [](std::initializer_list<int> members) {
        RowSet set(6);
        for (int row : members) set.set(row);
        return set;
    };
    std::vector<RowSet> itemRows = {RowSet(6),          rows({0, 1, 2, 3}), rows({0, 1, 2, 4}),
                                    rows({0, 1, 2, 5}), rows({0, 1, 2, 3, 4, 5}),
                                    rows({0, 1, 2}),    rows({0, 1, 2})};
    using Rules = std::vector<std::vector<int>>;
    struct Case {
        const char* what;
        std::vector<int> items;
        ShortRuleLimits limits;  // maxLength, maxRules, nodeBudget, exceptions
        Rules expected;
    } cases[] = {
        {"one item holding only in the group's rows", {1, 2, 3, 4, 5}, {3, 20, 1000, 0}, {{5}}},
        {"interchangeable items each give a rule", {6, 5, 1}, {3, 20, 1000, 0}, {{5}, {6}}},
        {"every pair found once", {1, 2, 3, 4}, {3, 20, 1000, 0}, {{1, 2}, {1, 3}, {2, 3}}},
        {"at most maxRules", {1, 2, 3, 4}, {3, 1, 1000, 0}, {{1, 2}}},
        {"an exception lets a rule hold in one row to leave out", {1, 2, 3, 4}, {3, 20, 1000, 1},
         {{1}, {2}, {3}}},
        {"beyond the length bound one greedy rule", {1, 2, 3}, {1, 20, 1000, 0}, {{1, 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findShortRules(c.items, rows({3, 4, 5}), itemRows, c.limits), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace quorant::classifier
