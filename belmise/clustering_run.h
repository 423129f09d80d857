// One clustering run: argument checks, the result file, the search, timing and release.
#pragma once

#include <cstdint>
#include <cstdio>

#include "belmise/cluster_writer.h"
#include "belmise/tables.h"

namespace belmise {

// The arguments of a call as the caller passed them, the decimals still double: the call
// echoes them so, before the run rounds them to float.
struct CallArguments {
    const char* datafile;
    int32_t numGenes;
    int32_t numConditions;
    double regthreshold;
    int32_t MinGene;
    int32_t MinC;
    double epsilon;
    const char* resultfile;
    int32_t threads;  // 0: BELMISE_THREADS or the machine's cores
    miners::CallMonitor* monitor = nullptr;
};

// Where a run's clusters come from: by default the search from the root; a merge of shard
// traces offers them to the store, and hands the stored ones to the writer, in the same
// order instead.
struct ClusterSource {
    void (*fillStore)(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                      ClusterStore* store, const ClusterWriter* writer, void* context);
    void* context;
};

// The first line a call prints, before its arguments, without a line end.
extern const char callBanner[];

// The arguments as the call echoes them, up to epsilon.
void printCallArguments(FILE* out, const CallArguments& call);

// Echoes the result file and runs (with the source filling the store, when given); the
// memory the run freed goes back to the system.
bool echoResultFileAndRun(const CallArguments& call, FILE* out,
                          const ClusterSource* source = nullptr);

// The run on a matrix in memory (numGenes rows of numConditions values): the same checks,
// search and lines without a data file (its name is the call's label) or a result file; the
// clusters the result file would hold go to found (empty before), which a rejected or
// cancelled call leaves empty.
bool runInMemory(const CallArguments& call, const double* values, miners::RegClusterList* found,
                 FILE* out);

// Prints the parameters as the run uses them, checks them, reads the matrix, searches it
// (or has the source fill the store) and writes every cluster found, printing its lines on
// out. Answers false when it rejected the arguments or the input, or was cancelled, after
// printing why; then the result file is left as it was.
bool runClustering(const ClusteringArguments& args, FILE* out,
                   const ClusterSource* source = nullptr);

// Prints the first problem of arguments the run cannot work with as an error line on out.
bool validArguments(FILE* out, const ClusteringArguments& args);

// The call's own count of search threads when it gives one, else BELMISE_THREADS, else the
// machine's cores.
int32_t searchThreads(int32_t threads);

// The clusters found by the last run; 0 before any run and after a rejected call.
int32_t lastClusterCount();
void clearClusterCount();

}  // namespace belmise
