// One clustering run: argument checks, the result file, the search, timing and release.
#pragma once

#include <cstdint>
#include <cstdio>

#include "reg_cluster/tables.h"

namespace reg_cluster {

// Prints the parameters as the run uses them, checks them, reads the matrix, searches it
// and writes every cluster found, printing its lines on out. Answers false when it rejected
// the arguments or the input, after printing why.
bool runClustering(const ClusteringArguments& args, FILE* out);

// The clusters found by the last run; 0 before any run and after a rejected call.
int32_t lastClusterCount();
void clearClusterCount();

}  // namespace reg_cluster
