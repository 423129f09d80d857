#include "quorant/classifier/training.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "miners/rule_classifier.h"
#include "quorant/classifier/model_reader.h"

namespace quorant::classifier {
namespace {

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

// A gene named twice would leave the model's rules and a table's values to different rows.
TEST(Training, AGeneNamedTwiceIsRefused) {
    miners::LabelledMatrix matrix = threeClasses();
    matrix.genes[2] = "Ga";
    try {
        miners::trainRuleClassifier(matrix, miners::ClassifierOptions());
        ADD_FAILURE() << "trained with a gene named twice";
    } catch (const miners::ClassifierError& e) {
        EXPECT_STREQ(e.what(), "gene 'Ga' given twice");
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
    // One gene for the given options, all three for the wider search: two rounds of mining.
    options.maxGenes = 1;
    miners::CallMonitor twoRounds;
    miners::trainRuleClassifier(matrix, options, &twoRounds);
    EXPECT_EQ(twoRounds.progress().total, 12);
    EXPECT_EQ(twoRounds.progress().done, 12);

    miners::CallMonitor stopped;
    stopped.requestCancel();
    EXPECT_THROW(miners::trainRuleClassifier(matrix, options, &stopped), miners::TrainingCancelled);
}

// Two classes of ten samples over six genes, each apart by more than the one before.
miners::LabelledMatrix overlappingClasses() {
    miners::LabelledMatrix matrix;
    matrix.genes = {"G1", "G2", "G3", "G4", "G5", "G6"};
    matrix.sampleCount = 20;
    matrix.classNames = {"a", "b"};
    for (int s = 0; s < 20; s++) matrix.classOf.push_back(s % 2);
    unsigned noise = 7;
    for (int g = 0; g < 6; g++) {
        for (int s = 0; s < 20; s++) {
            noise = noise * 1103515245u + 12345u;
            double spread = static_cast<double>(noise >> 16 & 1023) / 256;
            matrix.values.push_back((s % 2) * (g + 1) + spread);
        }
    }
    return matrix;
}

std::set<std::string> ruleTexts(const std::string& modelText) {
    miners::RuleClassifierModel model = miners::RuleClassifierModel::read(modelText, "pooled");
    std::set<std::string> texts;
    for (int c = 0; c < static_cast<int>(model.classNames().size()); c++) {
        for (int r = 0; r < model.ruleCount(c); r++) texts.insert(model.describeRule(c, r));
    }
    return texts;
}

TEST(Training, APooledModelHoldsTheRulesOfEachSearchOnce) {
    miners::LabelledMatrix matrix = overlappingClasses();
    miners::ClassifierOptions given;
    given.maxGenes = 2;
    given.maxRules = 3;
    given.poolBelowSamples = 0;
    miners::ClassifierOptions shorter = given, wider = given;
    shorter.maxRuleLength = 2;
    wider.maxGenes = 100;
    wider.exceptions = 1;
    wider.maxRules = 6;
    std::set<std::string> expected = ruleTexts(miners::trainRuleClassifier(matrix, given));
    std::size_t givenRules = expected.size();
    for (const auto& search : {shorter, wider}) {
        std::set<std::string> own = ruleTexts(miners::trainRuleClassifier(matrix, search));
        expected.insert(own.begin(), own.end());
    }
    // The wider search's genes hold rules of their own, their items numbered anew.
    ASSERT_GT(expected.size(), givenRules);
    miners::ClassifierOptions pooled = given;
    pooled.poolBelowSamples = 21;  // one more than the samples
    EXPECT_EQ(ruleTexts(miners::trainRuleClassifier(matrix, pooled)), expected);
}

}  // namespace
}  // namespace quorant::classifier
