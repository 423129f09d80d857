// One clustering run: argument checks, the result file, the search, timing and release.
#pragma once

#include <cstdint>
#include <cstdio>

#include "reg_cluster/cluster_writer.h"
#include "reg_cluster/tables.h"

namespace reg_cluster {

// Where a run's clusters come from: by default the search from the root; a merge of shard
// traces offers them to the store, and hands the stored ones to the writer, in the same
// order instead.
struct ClusterSource {
    void (*fillStore)(const ClusteringParameters& parameters, const ExpressionMatrix& matrix,
                      ClusterStore* store, const ClusterWriter* writer, void* context);
    void* context;
};

// Prints the parameters as the run uses them, checks them, reads the matrix, searches it
// (or has the source fill the store) and writes every cluster found, printing its lines on
// out. Answers false when it rejected the arguments or the input, after printing why.
bool runClustering(const ClusteringParameters& parameters, FILE* out,
                   const ClusterSource* source = nullptr);

// Prints the first problem of arguments the run cannot work with as an error line on out.
bool validParameters(FILE* out, const ClusteringParameters& parameters);

// The call's own count of search threads when it gives one, else BELMISE_THREADS, else the
// machine's cores.
int32_t searchThreads(int32_t threads);

// The clusters found by the last run; 0 before any run and after a rejected call.
int32_t lastClusterCount();
void clearClusterCount();

}  // namespace reg_cluster
