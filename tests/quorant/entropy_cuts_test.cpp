#include "quorant/classifier/entropy_cuts.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorant::classifier {
namespace {

// 1 … 8 with classes 0 0 0 0 1 1 1 1: the cut 4.5 leaves two pure halves, a gain of 1 bit
// against the bar (log2 7 + log2(3² − 2) − 2·1) / 8 = 0.452, so it stays; alternating
// classes gain too little for any cut.
TEST(EntropyCuts, CutPointsOnHandWorkedValues) {
    struct Case {
        std::vector<double> values;
        std::vector<int> classes;
        int classCount;
        std::vector<double> cuts;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 1, 1, 1, 1}, 2, {4.5}},
        {{1, 2, 3, 4, 5, 6}, {0, 1, 0, 1, 0, 1}, 2, {}},
        // Equal values are never split: the cut falls between 5 and 8.
        {{5, 1, 1, 2, 8, 8, 9, 9}, {0, 0, 0, 0, 1, 1, 1, 1}, 2, {6.5}},
        // Three classes: the first cut and then one in a half.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 3, {3.5, 6.5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entropyCutPoints(c.values, c.classes, c.classCount, 1000), c.cuts);
    }
    // One level of recursion: the best cut only.
    EXPECT_EQ(entropyCutPoints(cases[3].values, cases[3].classes, 3, 1), std::vector<double>{3.5});
}

}  // namespace
}  // namespace quorant::classifier
