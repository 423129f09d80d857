// The reg-cluster miner for C++ programs: the same call as the Java host class's
// getRegCluster, without a JVM, printing on the stream the caller hands it.
//
// Link against miners::reg_clusters (find_package(miners CONFIG)). One call runs at a time
// in a process; a call that starts while another runs is refused.
#pragma once

#include <cstdio>

#include "miners/call_monitor.h"

namespace miners {

// The arguments of one call, as the Java method names them.
struct RegClusterArguments {
    const char* datafile;  // the matrix: a header, "@data", then numGenes rows of numbers
    int numGenes;
    int numConditions;
    double regthreshold;   // share of a gene's range a step must rise or fall, above 0
    int MinGene;           // the least number of genes of a cluster
    int MinC;              // the least number of conditions of a cluster
    double epsilon;        // how far the step ratios of a cluster's genes may spread
    const char* resultfile;  // replaced by the clusters found
    int threads;           // search threads; 0: BELMISE_THREADS or the machine's cores
    CallMonitor* monitor = nullptr;  // progress and cancellation; none when null
};

// Mines the reg-clusters of the matrix, writes them to the result file and prints the call's
// lines on out; no path may be null. Answers the number of clusters found (at most 60000:
// the search stops there, and says so on standard error), or -1, after printing one
// "Error: ..." line on out, when the library rejected the arguments or the data or the call
// was cancelled through its monitor (then monitor->cancelRequested() is true). The result
// file is replaced only when the call completes: otherwise an earlier file of that name is
// left as it was.
int mineRegClusters(const RegClusterArguments& args, FILE* out);

// The error line that rejected the last call, or an empty text when it ran.
const char* lastRegClustersError();

}  // namespace miners
