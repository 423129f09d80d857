#include "common/partition_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(SortIndexByKey, AscendingKeyWithTheSchemesTieOrder) {
    struct Case {
        std::vector<int32_t> key, expected;
    };
    const std::vector<Case> cases = {
        {{5, 2, 3}, {1, 2, 0}},
        {{4, 4, 4}, {2, 1, 0}},
        {{3, 2, 2}, {2, 1, 0}},
        {{1, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> indexes;
        for (size_t i = 0; i < c.key.size(); ++i) indexes.push_back(static_cast<int32_t>(i));
        common::sortIndexByKey(indexes.data(), static_cast<int32_t>(indexes.size()), c.key.data());
        EXPECT_EQ(indexes, c.expected);
    }
}

}  // namespace
