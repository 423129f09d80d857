// The rule classifier's part of the module miners._engines.
#pragma once

#include <pybind11/pybind11.h>

#include <mutex>

// Adds the classifier's functions and classes to the module; trainings take the rule group
// searches' queue.
void bindClassifier(pybind11::module& module, std::timed_mutex* ruleGroupQueue);
