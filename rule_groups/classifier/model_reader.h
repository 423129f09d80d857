// Reads the model file's text back into a model, checking every line: the format line, the
// classes, the genes' ascending cut points, and each class's rules, whose conditions must
// name listed genes and intervals between adjacent cuts.
#pragma once

#include <string>

#include "rule_groups/classifier/model.h"

namespace rule_groups::classifier {

// Throws miners::ClassifierError "NAME: line N: what" for text that is no model.
Model readModel(const std::string& text, const std::string& name);

}  // namespace rule_groups::classifier
