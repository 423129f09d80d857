// Reads the model file's text back into a model, checking every line: the format line, the
// classes, the genes' ascending cut points, and each class's rules, whose conditions must
// name listed genes and intervals between adjacent cuts.
#pragma once

#include <string>

#include "quorant/classifier/model.h"

namespace quorant::classifier {

// Throws miners::ClassifierError "NAME: line N: what" for text that is no model.
Model readModel(const std::string& text, const std::string& name);

}  // namespace quorant::classifier
