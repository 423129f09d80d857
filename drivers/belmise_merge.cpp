// Stand-alone driver: merges the traces of the N shards of one reg-cluster search into the
// result file, printing what the single call would print. SIGINT and SIGTERM stop the merge
// cleanly: the result file is left as it was.
// Exit status: 0 after a run, 1 when a trace or the input was refused, 2 for a usage error,
// 130 or 143 when SIGINT or SIGTERM stopped the merge.
#include <cstdio>

#include "drivers/call_watch.h"
#include "drivers/minimal_jni.h"
#include "reg_cluster/clustering_run.h"
#include "reg_cluster/shard_search.h"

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
    reg_cluster::ShardMerge merge;
    if (!reg_cluster::openShardMerge(argv + 2, argc - 2, &merge)) return 1;
    const reg_cluster::ShardRunIdentity& run = reg_cluster::mergedRun(merge);
    reg_cluster::CallArguments call{run.datafile.c_str(), run.numGenes, run.numConditions,
                                    run.regthreshold,     run.MinGene,  run.MinC,
                                    run.epsilon,          argv[1],      0,
                                    &monitor};
    reg_cluster::ClusterSource source = reg_cluster::mergeSource(merge);
    // The lines a getRegCluster call prints before its run, then the run.
    std::fputs(reg_cluster::callBanner, stdout);
    reg_cluster::printCallArguments(stdout, call);
    bool merged = reg_cluster::echoResultFileAndRun(call, stdout, &source);
    return call_watch::exitStatusKeeping(merged, "belmise-merge", argv[1]);
}
