// Training on discretised samples: for every class, rule groups mined against the rows of
// all other classes, and from each group its short rules.
#pragma once

#include <vector>

#include "miners/rule_classifier.h"
#include "quorant/classifier/discretisation.h"
#include "quorant/classifier/model.h"
#include "quorant/classifier/short_rules.h"
#include "quorant/classifier/step_timings.h"

namespace quorant::classifier {

// What watches one training: the caller's monitor (none when null) and the time per step.
// A training may mine its classes more than once; the monitor counts the parts of every round.
struct TrainingWatch {
    miners::CallMonitor* monitor = nullptr;
    StepTimings timings;
    int miningRounds = 1;
    long long partsDone = 0;
    long long groupsFound = 0;

    bool cancelled() const { return monitor != nullptr && monitor->cancelRequested(); }
};

// Mines every class once with the options' support, k and rows per call, and draws the short
// rules of each group under each of the limits: for each limits, the distinct short rules of
// every class in the order they were found. The same for any number of threads. Throws
// miners::TrainingCancelled when the watch's monitor asks.
std::vector<std::vector<Rule>> trainRules(const Discretisation& discretisation,
                                          const miners::LabelledMatrix& training,
                                          const miners::ClassifierOptions& options,
                                          const std::vector<ShortRuleLimits>& limitsPerSearch,
                                          TrainingWatch& watch);

}  // namespace quorant::classifier
