// The classifier core's units on hand-worked cases: numbers as the model file writes them,
// entropy cut points, the short rules of a rule group, and the model file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "miners/rule_classifier.h"
#include "quorant/classifier/entropy_cuts.h"
#include "quorant/classifier/java_numbers.h"
#include "quorant/classifier/model_reader.h"
#include "quorant/classifier/short_rules.h"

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

// The hand-worked fixture model reads back and writes out to its own bytes; a condition whose
// bounds are no adjacent cuts is refused naming its line.
TEST(ModelFile, TheFixtureModelReadsBackToItsBytes) {
    std::ifstream in(FIXTURE_DIR "/classify/expected.model");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(modelText(readModel(text.str(), "expected.model")), text.str());
    std::string damaged = text.str();
    damaged.replace(damaged.rfind("G3 in (30.5, inf)"), 17, "G3 in (31, inf)");
    try {
        readModel(damaged, "damaged.model");
        ADD_FAILURE() << "a damaged model was read";
    } catch (const miners::ClassifierError& e) {
        EXPECT_STREQ(e.what(), "damaged.model: line 20: condition 'G3 in (31, inf)': bounds are "
                               "not adjacent cut points of 'G3'");
    }
}

// A rule budget keeps each class's rules that weigh most, the first in the order the vote
// tries them, and the class's weight is theirs; the genes no rule kept uses are dropped. The
// file numbers the rules kept through all classes, each under a comment that reads it
// and-joined, and reads back to its bytes.
TEST(ModelFile, ARuleBudgetKeepsTheHeaviestRulesOfEachClass) {
    // One cut per gene: items 1, 3, 5 are the low intervals of G1, G2, G3; 2, 4, 6 the high.
    // Class a (4 samples): "G1 high" weighs 1, "G2 high and G3 high" 0.5, "G2 low" 0.25.
    std::vector<Rule> rules = {{0, {4, 6}, 2, 0}, {0, {3}, 1, 0}, {0, {2}, 4, 0}, {1, {1}, 2, 0}};
    const std::string ruleOfB =
        "rules\tb\t1\n# rule N: G1 in (-inf, 0] => b (confidence 1.000, support 2)\n"
        "rule\t2\t0\t1.000\tG1 in (-inf, 0]\nend\n";
    struct Case {
        int budget;
        double weightOfA;
        std::vector<std::string> genesUsed;
        std::string rules;  // the file from the rules of a on, N standing for b's rule's number
    } cases[] = {
        {0, 1.75, {"G1", "G2", "G3"},
         "rules\ta\t3\n# rule 1: G1 in (0, inf) => a (confidence 1.000, support 4)\n"
         "rule\t4\t0\t1.000\tG1 in (0, inf)\n"
         "# rule 2: G2 in (0, inf) and G3 in (0, inf) => a (confidence 1.000, support 2)\n"
         "rule\t2\t0\t1.000\tG2 in (0, inf)\tG3 in (0, inf)\n"
         "# rule 3: G2 in (-inf, 0] => a (confidence 1.000, support 1)\n"
         "rule\t1\t0\t1.000\tG2 in (-inf, 0]\n" + ruleOfB},
        {1, 1, {"G1"},
         "rules\ta\t1\n# rule 1: G1 in (0, inf) => a (confidence 1.000, support 4)\n"
         "rule\t4\t0\t1.000\tG1 in (0, inf)\n" + ruleOfB},
        {2, 1.5, {"G1", "G2", "G3"}, ""},
        {3, 1.75, {"G1", "G2", "G3"}, ""},
    };
    for (Case& c : cases) {
        Model model = buildModel(Discretisation({"G1", "G2", "G3"}, {{0}, {0}, {0}}), {"a", "b"},
                                 {4, 2}, rules, c.budget);
        EXPECT_EQ(model.classWeights[0], c.weightOfA) << c.budget;
        EXPECT_EQ(model.rulesByClass[1].size(), 1u) << c.budget;
        Model pruned = withoutUnusedGenes(model);
        EXPECT_EQ(pruned.discretisation.genes, c.genesUsed) << c.budget;
        std::string text = modelText(pruned);
        EXPECT_EQ(modelText(readModel(text, "budget.model")), text) << c.budget;
        std::string unpruned = modelText(model);
        EXPECT_EQ(text.substr(text.find("rules\t")), unpruned.substr(unpruned.find("rules\t")))
            << c.budget;
        if (c.rules.empty()) continue;
        c.rules.replace(c.rules.find('N'), 1, std::to_string(model.rulesByClass[0].size() + 1));
        EXPECT_EQ(text.substr(text.find("rules\t")), c.rules) << c.budget;
    }
}

// Three classes of three samples, each class high on a gene of its own.
miners::LabelledMatrix threeClasses() {
    miners::LabelledMatrix matrix;
    matrix.genes = {"Ga", "Gb", "Gc"};
    matrix.sampleCount = 9;
    matrix.classNames = {"a", "b", "c"};
    for (int s = 0; s < 9; s++) matrix.classOf.push_back(s / 3);
    for (int g = 0; g < 3; g++) {
        for (int s = 0; s < 9; s++) matrix.values.push_back(s / 3 == g ? 10 + s : s % 3);
    }
    return matrix;
}

TEST(Training, MiningCallsTakeAtMostTheirShareOfTheOtherClasses) {
    miners::LabelledMatrix matrix = threeClasses();
    miners::ClassifierOptions options;
    options.outsideRowsPerCall = 0;
    std::string allOutside = miners::trainRuleClassifier(matrix, options);
    for (int share : {6, 100}) {  // at least the six rows outside each class: all of them
        options.outsideRowsPerCall = share;
        EXPECT_EQ(miners::trainRuleClassifier(matrix, options), allOutside) << share;
    }
    // Calls that see one row of the other classes mine groups whose confidence is measured
    // on all samples afterwards: the model still separates the classes.
    options.outsideRowsPerCall = 1;
    Model model = readModel(miners::trainRuleClassifier(matrix, options), "share.model");
    for (const auto& rules : model.rulesByClass) {
        ASSERT_FALSE(rules.empty());
        for (const auto& rule : rules) EXPECT_EQ(rule.confidence(), 1.0);
    }
}

TEST(Training, TheMonitorCountsTheMiningCallsAndAnEarlyRequestStopsIt) {
    miners::LabelledMatrix matrix = threeClasses();
    miners::ClassifierOptions options;
    options.rowsPerCall = 2;  // two calls per class
    miners::CallMonitor watched;
    std::string model = miners::trainRuleClassifier(matrix, options, &watched);
    EXPECT_EQ(model, miners::trainRuleClassifier(matrix, options));
    miners::CallProgress progress = watched.progress();
    EXPECT_EQ(progress.total, 6);
    EXPECT_EQ(progress.done, 6);
    EXPECT_GT(progress.found, 0);

    miners::CallMonitor stopped;
    stopped.requestCancel();
    EXPECT_THROW(miners::trainRuleClassifier(matrix, options, &stopped), miners::TrainingCancelled);
}

}  // namespace
}  // namespace quorant::classifier
