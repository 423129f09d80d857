// Stand-alone driver: one call of the reg-cluster miner with the arguments of
// RegClusterer.getRegCluster, in the same order, made through the C++ API (which prints what
// the JNI entry prints); or, with --shard I/N [--plan PLAN] --trace TRACE before the
// arguments (no result file), shard I of N of that call's search, traced for belmise-merge;
// or, with --plan N PLAN, the dealing of that search among N shards, for the shards to read.
// SIGINT and SIGTERM stop a call or a shard cleanly: the result file or the trace is left as
// it was.
// Exit status: 0 after a run, 1 when the call rejected its input, 2 for a usage error,
// 130 or 143 when SIGINT or SIGTERM stopped the call or the shard.
#include <cstdio>
#include <cstring>
#include <optional>

#include "drivers/call_watch.h"
#include "drivers/driver_arguments.h"
#include "miners/belmise.h"
#include "belmise/shards/shard_search.h"

static const char usage[] =
    "usage: belmise-run [--progress] DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON "
    "RESULTFILE\n"
    "       belmise-run --shard I/N [--plan PLAN] --trace TRACE DATAFILE NUMGENES NUMCONDITIONS "
    "REGTHRESHOLD MINGENE MINC EPSILON\n"
    "       belmise-run --plan N PLAN DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC "
    "EPSILON\n"
    "Mines the reg-clusters of the expression matrix DATAFILE and writes them to RESULTFILE;\n"
    "or searches shard I of N of that search and writes what it found to TRACE, for\n"
    "belmise-merge RESULTFILE TRACE_1 ... TRACE_N; or deals that search's tasks among N\n"
    "shards into PLAN, which the shards then read instead of each dealing them again.\n"
    "--progress shows the search's progress on standard error, as it is shown by default\n"
    "when standard error is a terminal.\n";

// The seven arguments of a call from DATAFILE to EPSILON.
static bool parseCallArguments(char** argv, miners::RegClusterArguments* call) {
    call->datafile = argv[0];
    return parseInt(argv[1], &call->numGenes) && parseInt(argv[2], &call->numConditions) &&
           parseDouble(argv[3], &call->regthreshold) && parseInt(argv[4], &call->MinGene) &&
           parseInt(argv[5], &call->MinC) && parseDouble(argv[6], &call->epsilon);
}

static bool parseShard(const char* text, belmise::ShardArguments* call) {
    int consumed = 0;
    return std::sscanf(text, "%d/%d%n", &call->shardIndex, &call->shardCount, &consumed) == 2 &&
           text[consumed] == '\0' && call->shardIndex >= 1 && call->shardIndex <= call->shardCount;
}

static bool parseShardCount(const char* text, belmise::ShardArguments* call) {
    call->shardIndex = 0;
    return parseInt(text, &call->shardCount) && call->shardCount >= 1;
}

// The three forms, by their options; a shard's arguments start after its options.
enum class Form { call, shard, plannedShard, plan };

static Form formOf(int argc, char** argv) {
    auto option = [&](int at, const char* name) {
        return argc > at && std::strcmp(argv[at], name) == 0;
    };
    if (argc == 12 && option(1, "--shard") && option(3, "--trace")) return Form::shard;
    if (argc == 14 && option(1, "--shard") && option(3, "--plan") && option(5, "--trace"))
        return Form::plannedShard;
    if (argc == 11 && option(1, "--plan")) return Form::plan;
    return Form::call;
}

static bool parseForm(Form form, int argc, char** argv, belmise::ShardArguments* call) {
    switch (form) {
        case Form::shard:
            call->tracePath = argv[4];
            return parseShard(argv[2], call) && parseCallArguments(argv + 5, &call->call);
        case Form::plannedShard:
            call->planPath = argv[4];
            call->tracePath = argv[6];
            return parseShard(argv[2], call) && parseCallArguments(argv + 7, &call->call);
        case Form::plan:
            call->planPath = argv[3];
            return parseShardCount(argv[2], call) && parseCallArguments(argv + 4, &call->call);
        case Form::call:
            break;
    }
    return argc == 9 && parseCallArguments(argv + 1, &call->call);
}

// The monitor through which SIGINT and SIGTERM stop the driver's call or shard.
static miners::CallMonitor monitor;

// One whole call, stopped cleanly by SIGINT or SIGTERM.
static int runCall(miners::RegClusterArguments args, const char* resultfile, bool progressAsked) {
    call_watch::stopOnSignals(&monitor);
    args.resultfile = resultfile;
    args.monitor = &monitor;
    std::optional<call_watch::ProgressLine> progress;
    if (call_watch::ProgressLine::wanted(progressAsked))
        progress.emplace(monitor, call_watch::ProgressWords{"belmise-run", "subtrees", "clusters"});
    int count = miners::mineRegClusters(args, stdout);
    progress.reset();
    return call_watch::exitStatusKeeping(count >= 0, "belmise-run", resultfile);
}

// One shard of a call, or its plan, stopped cleanly by SIGINT or SIGTERM.
static int runShardCall(belmise::ShardArguments shard, Form form) {
    call_watch::stopOnSignals(&monitor);
    shard.call.monitor = &monitor;
    if (form == Form::plan)
        return call_watch::exitStatusKeeping(belmise::runPlan(shard), "belmise-run",
                                             shard.planPath);
    return call_watch::exitStatusKeeping(belmise::runShard(shard), "belmise-run",
                                         shard.tracePath);
}

int main(int argc, char** argv) {
    bool progressAsked = call_watch::takeProgressOption(&argc, &argv);
    belmise::ShardArguments call{};
    Form form = formOf(argc, argv);
    bool valid = (form == Form::call || !progressAsked) && parseForm(form, argc, argv, &call);
    int usageStatus = usageExitStatus(argc, argv, usage, valid);
    if (usageStatus >= 0) return usageStatus;
    if (form != Form::call) return runShardCall(call, form);
    return runCall(call.call, argv[8], progressAsked);
}
