// The reg-cluster miner for C++ programs: the same call as the Java host class's
// getRegCluster, without a JVM, printing on the stream the caller hands it.
//
// Link against miners::belmise (find_package(miners CONFIG)). One call runs at a time
// in a process; a call that starts while another runs is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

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
// lines on out; a null path rejects the call. Answers the number of clusters found (at most 60000:
// the search stops there, and says so on standard error), or -1, after printing one
// "Error: ..." line on out, when the library rejected the arguments or the data or the call
// was cancelled through its monitor (then monitor->cancelRequested() is true). The result
// file is replaced only when the call completes: otherwise an earlier file of that name is
// left as it was.
int mineRegClusters(const RegClusterArguments& args, FILE* out);

// A matrix held in memory, for a call that returns its clusters instead of writing a file.
struct RegClusterMatrixArguments {
    const double* values;  // numGenes rows of numConditions values, row after row
    int numGenes;
    int numConditions;
    double regthreshold;
    int MinGene;
    int MinC;
    double epsilon;
    int threads;           // search threads; 0: BELMISE_THREADS or the machine's cores
    CallMonitor* monitor = nullptr;  // progress and cancellation; none when null
};

// The clusters of a call on a matrix in memory, kept flat, in the order the result file
// would list them. Cluster i's chain (the conditions in the order its p-members rise through
// them) is chains[chainStarts[i]] up to chains[chainStarts[i + 1] - 1]; its p-members (genes
// that follow the chain) and n-members (genes that run against it) are laid out alike.
// Genes and conditions are numbered from 0.
struct RegClusterList {
    std::vector<int32_t> chains, pMembers, nMembers;
    std::vector<int64_t> chainStarts{0}, pMemberStarts{0}, nMemberStarts{0};
    bool truncated = false;  // the search stopped at 60000 clusters

    size_t size() const { return chainStarts.size() - 1; }
    void clear() { *this = RegClusterList(); }
};

// The same search on a matrix in memory: the values are rounded to float as the file route
// reads them, and found holds the clusters it would write to the result file, in the same
// order, instead (what found held before is cleared). Prints the call's lines on out (without the data file's header)
// and answers as the call above. Values that are not numbers leave their gene out of every
// cluster, as in the file route.
int mineRegClusters(const RegClusterMatrixArguments& args, RegClusterList* found, FILE* out);

// The error line that rejected the last call, or an empty text when it ran.
const char* lastRegClustersError();

}  // namespace miners
