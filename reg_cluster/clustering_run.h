// One clustering run: argument checks, the result file, the search, timing and release.
#pragma once

#include <cstdint>

#include "reg_cluster/tables.h"

namespace reg_cluster {

// Where a run's clusters come from: by default the search from the root on
// searchThreads() threads; a merge of shard traces offers them in the same order instead.
struct ClusterSource {
    void (*fillStore)(const ClusteringParameters& parameters, const ExpressionMatrix& matrix,
                      ClusterStore* store, void* context);
    void* context;
};

// Prints the parameters as the run uses them, checks them, reads the matrix, searches it
// (or has the source fill the store) and writes every cluster found. Answers false when it
// rejected the arguments or the input, after printing why.
bool runClustering(const ClusteringParameters& parameters, const ClusterSource* source = nullptr);

// Prints the first problem of arguments the run cannot work with as an error line.
bool validParameters(const ClusteringParameters& parameters);

// BELMISE_THREADS, or the machine's cores.
int32_t searchThreads();

// The clusters found by the last run; 0 before any run and after a rejected call.
int32_t lastClusterCount();
void clearClusterCount();

}  // namespace reg_cluster
