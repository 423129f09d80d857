// The error line that rejected the last getRegCluster call, kept for the host to read back.
#pragma once

#include <cstdio>

namespace reg_cluster {

// Prints an "Error: ..." line on the call's output (none: only keeps it) and keeps it as the
// reason the running call was rejected.
void printClusterError(FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The kept line, or an empty text when the last call ran.
const char* lastClusterCallError();
void clearClusterCallError();

}  // namespace reg_cluster
