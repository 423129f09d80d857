// Tables of cases for the orderings both miners use: where a list of values starts and where
// the ordering leaves it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace common {

struct OrderCase {
    std::vector<int32_t> start, expected;
};

// Orders a copy of each case's start with order(values, count) and compares.
template <typename Order>
void expectOrders(const std::vector<OrderCase>& cases, const Order& order) {
    for (const OrderCase& c : cases) {
        std::vector<int32_t> values = c.start;
        order(values.data(), static_cast<int32_t>(values.size()));
        EXPECT_EQ(values, c.expected) << ::testing::PrintToString(c.start);
    }
}

}  // namespace common
