// What the process keeps between calls: the call guard and the error line that rejected the
// last getRegCluster call, kept for the host to read back.
#pragma once

#include <cstdio>

#include "common/call_guard.h"

namespace belmise {

// The guard every route into the library takes: one call at a time in a process.
extern common::CallGuard callGuard;

// Prints an "Error: ..." line on the call's output (none: only keeps it) and keeps it as the
// reason the running call was rejected.
void printCallError(FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The kept line, or an empty text when the last call ran.
const char* lastCallError();
void clearCallError();

}  // namespace belmise
