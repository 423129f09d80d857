#include "quorant/classifier/training.h"

#include <gtest/gtest.h>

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
