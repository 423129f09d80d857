#include "quorant/classifier/java_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorant::classifier {
namespace {

TEST(ClassifierNumbers, ShortestDigitsRoundedHalfUpAndPlain) {
    struct Case {
        double value;
        const char *plain, *fixed3, *bound;
    } cases[] = {
        {30.5, "30.5", "30.500", "30.5"},
        {8.0, "8", "8.000", "8"},
        {-0.0, "0", "-0.000", "0"},
        {1e-4, "0.0001", "0.000", "0.0001"},
        {1.5e7, "15000000", "15000000.000", "15000000"},
        // 13/16 is exactly 0.8125: half up from its digits, not to the even neighbour.
        {13.0 / 16, "0.8125", "0.813", "0.8125"},
        // 0.9995 is a little below its decimal; the digits say 0.9995, which rounds up.
        {0.9995, "0.9995", "1.000", "0.9995"},
        {2.0 / 3, "0.6666666666666666", "0.667", "0.666666666666667"},
        {1695.9850000000001, "1695.9850000000001", "1695.985", "1695.985"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plainNumber(c.value), c.plain) << c.plain;
        EXPECT_EQ(fixedNumber(c.value, 3), c.fixed3) << c.plain;
        EXPECT_EQ(boundNumber(c.value), c.bound) << c.plain;
    }
    EXPECT_EQ(fixedNumber(0.15, 1), "0.2");
    EXPECT_EQ(fixedNumber(100.0 * 31 / 34, 1), "91.2");
    EXPECT_EQ(boundNumber(-std::numeric_limits<double>::infinity()), "-inf");
}

// Cut points halfway between the values as written, with no binary noise.
TEST(ClassifierNumbers, ACutIsTheDecimalMidpointOfItsNeighbours) {
    EXPECT_EQ(plainNumber(decimalMidpoint(842.30, 842.31)), "842.305");
    EXPECT_EQ(plainNumber(decimalMidpoint(0.1, 0.5)), "0.3");
    EXPECT_EQ(plainNumber(decimalMidpoint(316, 318)), "317");
    EXPECT_EQ(plainNumber(decimalMidpoint(-2.5, 0.25)), "-1.125");
    EXPECT_EQ(plainNumber(decimalMidpoint(1e-3, 1e3)), "500.0005");
}

}  // namespace
}  // namespace quorant::classifier
