// What the process keeps between calls: the call guard and the error line that rejected the
// last call, which a host asks for afterwards. Everything else a call works on lives in its
// run context.
#pragma once

#include <cstdio>

#include "common/call_guard.h"

namespace quorant {

// The guard every route into the library takes: one call at a time in a process.
extern common::CallGuard callGuard;

// Prints an "Error: ..." line on the call's output (none: only keeps it) and keeps it as the
// reason the running call was rejected.
void printCallError(FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The error line that rejected the last call, or an empty text when that call ran.
const char* lastCallError();
// Forgets the last call's error line as a new call starts.
void clearCallError();

}  // namespace quorant
