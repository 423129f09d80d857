#include "common/partition_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/common/order_cases.h"

namespace {

TEST(SortIndexByKey, AscendingKeyWithTheSchemesTieOrder) {
    // Each case orders indexes of its own part of the keys: 5 2 3, 4 4 4, 3 2 2 and 1 0.
    const int32_t key[11] = {5, 2, 3, 4, 4, 4, 3, 2, 2, 1, 0};
    const std::vector<common::OrderCase> cases = {
        {{0, 1, 2}, {1, 2, 0}},
        {{3, 4, 5}, {5, 4, 3}},
        {{6, 7, 8}, {8, 7, 6}},
        {{9, 10}, {10, 9}},
    };
    common::expectOrders(
        cases, [&](int32_t* indexes, int32_t n) { common::sortIndexByKey(indexes, n, key); });
}

}  // namespace
