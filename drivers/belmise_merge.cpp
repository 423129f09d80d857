// Stand-alone driver: merges the traces of the N shards of one reg-cluster search into the
// result file, printing what the single call would print. SIGINT and SIGTERM stop the merge
// cleanly: the result file is left as it was.
// Exit status: 0 after a run, 1 when a trace or the input was refused, 2 for a usage error,
// 130 or 143 when SIGINT or SIGTERM stopped the merge.
#include <cstdio>

#include "drivers/call_watch.h"
#include "drivers/driver_arguments.h"
#include "belmise/cpp_api.h"
#include "belmise/shards/shard_search.h"

static const char usage[] =
    "usage: belmise-merge RESULTFILE TRACE_1 ... TRACE_N\n"
    "Merges the traces of the N shards of one search (belmise-run --shard I/N --trace TRACE_I\n"
    "...) into RESULTFILE and prints what the single call would print. The data file the\n"
    "shards were given must be found by the same path from here.\n";

int main(int argc, char** argv) {
    int usageStatus = usageExitStatus(argc, argv, usage, argc >= 3);
    if (usageStatus >= 0) return usageStatus;
    static miners::CallMonitor monitor;
    call_watch::stopOnSignals(&monitor);
    belmise::ShardMerge merge;
    if (!belmise::openShardMerge(argv + 2, argc - 2, &merge)) return 1;
    const belmise::ShardRunIdentity& run = belmise::mergedRun(merge);
    miners::RegClusterArguments call{run.datafile.c_str(), run.numGenes, run.numConditions,
                                     run.regthreshold,     run.MinGene,  run.MinC,
                                     run.epsilon,          argv[1],      0,
                                     &monitor};
    belmise::ClusterSource source = belmise::mergeSource(merge);
    bool merged = belmise::callRegClusters(call, stdout, &source) >= 0;
    return call_watch::exitStatusKeeping(merged, "belmise-merge", argv[1]);
}
