// One clustering run: argument checks, the result file, the search, timing and release.
#pragma once

#include <cstdint>
#include <cstdio>

#include "miners/belmise.h"
#include "belmise/cluster_writer.h"
#include "belmise/tables.h"

namespace belmise {

// Where a run's clusters come from: by default the search from the root; a merge of shard
// traces offers them to the store, and hands the stored ones to the writer, in the same
// order instead.
struct ClusterSource {
    void (*fillStore)(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                      ClusterStore* store, const ClusterWriter* writer, void* context);
    void* context;
};

// The arguments as the run uses them: the two decimals rounded to float, the only place
// they are.
ClusteringArguments roundedArguments(const miners::RegClusterArguments& call);

// Prints the parameters as the run uses them, checks them, reads the matrix, searches it
// (or has the source fill the store) and writes every cluster found, printing its lines on
// out. Answers false when it rejected the arguments or the input, or was cancelled, after
// printing why; then the result file is left as it was.
bool runClustering(const ClusteringArguments& args, FILE* out,
                   const ClusterSource* source = nullptr);

// The run on a matrix in memory (numGenes rows of numConditions values): the same checks,
// search and lines without a data file (its name is the call's label) or a result file; the
// clusters the result file would hold go to found (empty before), which a rejected or
// cancelled call leaves empty. The memory the run freed goes back to the system.
bool runInMemory(const ClusteringArguments& args, const double* values,
                 miners::RegClusterList* found, FILE* out);

// Prints the first problem of arguments the run cannot work with as an error line on out.
bool validArguments(FILE* out, const ClusteringArguments& args);

// The call's own count of search threads when it gives one, else BELMISE_THREADS, else the
// machine's cores.
int32_t searchThreads(int32_t threads);

// The clusters found by the last run; 0 before any run and after a rejected call.
int32_t lastClusterCount();
void clearClusterCount();

}  // namespace belmise
