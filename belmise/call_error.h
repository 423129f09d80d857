// What the process keeps between calls: the call guard and the error line that rejected the
// last getRegCluster call.
#pragma once

#include "common/call_error.h"
#include "common/call_guard.h"

namespace belmise {

// The guard every route into the library takes: one call at a time in a process.
inline common::CallGuard callGuard;

inline common::CallError callError;

}  // namespace belmise
