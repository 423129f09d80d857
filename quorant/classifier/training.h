// Training on discretised samples: for every class, rule groups mined against the rows of
// all other classes, and from each group its short rules.
#pragma once

#include <vector>

#include "miners/rule_classifier.h"
#include "quorant/classifier/discretisation.h"
#include "quorant/classifier/model.h"
#include "quorant/classifier/step_timings.h"

namespace quorant::classifier {

// What watches one training: the caller's monitor (none when null) and the time per step.
struct TrainingWatch {
    miners::CallMonitor* monitor = nullptr;
    StepTimings timings;

    bool cancelled() const { return monitor != nullptr && monitor->cancelRequested(); }
};

// The distinct short rules of every class, in the order they were found; the same for any
// number of threads. Throws miners::TrainingCancelled when the watch's monitor asks.
std::vector<Rule> trainRules(const Discretisation& discretisation,
                             const miners::LabelledMatrix& training,
                             const miners::ClassifierOptions& options, TrainingWatch& watch);

}  // namespace quorant::classifier
