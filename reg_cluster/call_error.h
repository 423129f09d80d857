// The error line that rejected the last getRegCluster call, kept for the host to read back.
#pragma once

namespace reg_cluster {

// Prints an "Error: ..." line and keeps it as the reason the running call was rejected.
void printClusterError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The kept line, or an empty text when the last call ran.
const char* lastClusterCallError();
void clearClusterCallError();

}  // namespace reg_cluster
