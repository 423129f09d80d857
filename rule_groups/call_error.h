// The error line that rejected the last call. It outlives the call, so that a host can ask
// for it afterwards; everything else a call works on lives in its run context.
#pragma once

#include <cstdio>

namespace rule_groups {

// Prints an "Error: ..." line on the call's output (none: only keeps it) and keeps it as the
// reason the running call was rejected.
void printRuleError(FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The error line that rejected the last call, or an empty text when that call ran.
const char* lastRuleCallError();
// Forgets the last call's error line as a new call starts.
void clearRuleCallError();

}  // namespace rule_groups
