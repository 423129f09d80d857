// Stand-alone driver: one call of the reg-cluster miner with the arguments of
// RegClusterer.getRegCluster, in the same order, made through the C++ API (which prints what
// the JNI entry prints); or, with --shard I/N --trace TRACE before the arguments (no result
// file), shard I of N of that call's search, traced for belmise-merge.
// SIGINT and SIGTERM stop a call cleanly: the result file is left as it was.
// Exit status: 0 after a run, 1 when the call rejected its input, 2 for a usage error,
// 130 or 143 when SIGINT or SIGTERM stopped the call.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "drivers/call_watch.h"
#include "drivers/minimal_jni.h"
#include "miners/reg_clusters.h"
#include "reg_cluster/shard_search.h"

static const char usage[] =
    "usage: belmise-run [--progress] DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON "
    "RESULTFILE\n"
    "       belmise-run --shard I/N --trace TRACE DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD "
    "MINGENE MINC EPSILON\n"
    "Mines the reg-clusters of the expression matrix DATAFILE and writes them to RESULTFILE;\n"
    "or searches shard I of N of that search and writes what it found to TRACE, for\n"
    "belmise-merge RESULTFILE TRACE_1 ... TRACE_N.\n"
    "--progress shows the search's progress on standard error, as it is shown by default\n"
    "when standard error is a terminal.\n";

// The seven arguments of a call from DATAFILE to EPSILON.
static bool parseCallArguments(char** argv, reg_cluster::ShardArguments* call) {
    call->datafile = argv[0];
    return parseInt(argv[1], &call->numGenes) && parseInt(argv[2], &call->numConditions) &&
           parseDouble(argv[3], &call->regthreshold) && parseInt(argv[4], &call->MinGene) &&
           parseInt(argv[5], &call->MinC) && parseDouble(argv[6], &call->epsilon);
}

static bool parseShard(const char* text, reg_cluster::ShardArguments* call) {
    int consumed = 0;
    return std::sscanf(text, "%d/%d%n", &call->shardIndex, &call->shardCount, &consumed) == 2 &&
           text[consumed] == '\0' && call->shardIndex >= 1 && call->shardIndex <= call->shardCount;
}

static bool isShardForm(int argc, char** argv) {
    return argc == 12 && std::strcmp(argv[1], "--shard") == 0 &&
           std::strcmp(argv[3], "--trace") == 0;
}

// One whole call, stopped cleanly by SIGINT or SIGTERM.
static int runCall(const reg_cluster::ShardArguments& call, const char* resultfile,
                   bool progressAsked) {
    static miners::CallMonitor monitor;
    call_watch::stopOnSignals(&monitor);
    miners::RegClusterArguments args{call.datafile, call.numGenes, call.numConditions,
                                     call.regthreshold, call.MinGene, call.MinC,
                                     call.epsilon, resultfile, 0, &monitor};
    std::optional<call_watch::ProgressLine> progress;
    if (call_watch::ProgressLine::wanted(progressAsked))
        progress.emplace(monitor, call_watch::ProgressWords{"belmise-run", "subtrees", "clusters"});
    int count = miners::mineRegClusters(args, stdout);
    progress.reset();
    std::fflush(stdout);
    std::string left = std::string(resultfile) + " is left as it was";
    return call_watch::exitStatus(count >= 0, "belmise-run", left.c_str());
}

int main(int argc, char** argv) {
    bool progressAsked = call_watch::takeProgressOption(&argc, &argv);
    reg_cluster::ShardArguments call{};
    bool shard = isShardForm(argc, argv);
    bool valid = shard ? !progressAsked && parseShard(argv[2], &call) &&
                             parseCallArguments(argv + 5, &call)
                       : argc == 9 && parseCallArguments(argv + 1, &call);
    int usageStatus = usageExitStatus(argc, argv, usage, valid);
    if (usageStatus >= 0) return usageStatus;
    if (shard) {
        call.tracePath = argv[4];
        return reg_cluster::runShard(call) ? 0 : 1;
    }
    return runCall(call, argv[8], progressAsked);
}
