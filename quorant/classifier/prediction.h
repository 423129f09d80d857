// Prediction: each class scores the share of its rules' weight that the sample bears out —
// a rule that holds counts in full, a rule of two conditions or more that misses one counts
// half; the one class with the highest score above 0 wins. When none does, the class with
// the most training samples wins, among the tied classes if there are any.
#pragma once

#include <vector>

#include "miners/rule_classifier.h"
#include "quorant/classifier/model.h"

namespace quorant::classifier {

// The sample as its items, one per model gene, noItem where the value is missing.
miners::SamplePrediction predictItems(const Model& model, const std::vector<int>& sampleItems);

}  // namespace quorant::classifier
