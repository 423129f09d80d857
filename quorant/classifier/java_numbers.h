// Numbers written and read as the model file and the prediction lines have always shown them:
// decimal text built from a double's shortest round-trip digits, rounded half up, so that a
// model trained in any language reads the same.
#pragma once

#include <string>

namespace quorant::classifier {

// The shortest decimal that reads back as value, without a trailing ".0" and never in
// exponent form: 30.5, 8, 0.001. Negative zero gives "0". value must be finite.
std::string plainNumber(double value);

// value with the given digits after the point, rounded half up from its shortest decimal
// digits (so 0.8125 gives 0.813 and 0.15 gives 0.2 at one digit). value must be finite.
std::string fixedNumber(double value, int decimals);

// A rule bound: the exact binary value rounded half up to 15 significant digits, trailing
// zeros dropped, no exponent; "inf" and "-inf" for no bound.
std::string boundNumber(double value);

// The midpoint of two values taken as their shortest decimals, computed exactly in decimal
// and then rounded once to the nearest double: 842.305, never 842.3050000000001.
double decimalMidpoint(double low, double high);

}  // namespace quorant::classifier
