// From the traces of one sharded search, the balance other shard counts would give: the
// tasks' own times (thread CPU seconds, recorded in the traces) dealt by the shards' rule.
//
//   shard-balance [--tasks] TRACE_1 ... TRACE_N
//
// Prints, per shard count in SHARD_COUNTS (default "8 64 256"), the longest and the mean
// shard's search seconds and their total; with --tasks, one line per task (its number,
// estimated size and seconds) instead. Run where the data file the shards read is found by
// the same path.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "reg_cluster/matrix_reader.h"
#include "reg_cluster/shard_plan.h"
#include "reg_cluster/shard_search.h"

using namespace reg_cluster;

namespace {

std::vector<double> taskSeconds(const ShardMerge& merge) {
    std::vector<double> seconds(mergedRun(merge).taskCount, 0.0);
    for (const ShardTraceFile& trace : merge.traces)
        for (const TracedTask& task : trace.tasks) seconds[task.task] = task.seconds;
    return seconds;
}

void printShardCount(const ShardPlan& plan, const std::vector<double>& seconds, int32_t shards) {
    std::vector<double> load(shards, 0.0);
    for (size_t t = 0; t < seconds.size(); ++t) load[plan.shardOfTask[t]] += seconds[t];
    double total = 0;
    for (double l : load) total += l;
    double longest = *std::max_element(load.begin(), load.end());
    std::printf("%6d %10.3f %10.3f %10.3f %8.2f\n", shards, longest, total / shards, total,
                longest > 0 ? total / longest : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    bool listTasks = argc > 1 && std::strcmp(argv[1], "--tasks") == 0;
    int first = listTasks ? 2 : 1;
    ShardMerge merge;
    if (argc <= first || !openShardMerge(argv + first, argc - first, &merge)) return 1;
    const ShardRunIdentity& run = mergedRun(merge);
    ClusteringArguments parameters = mergedParameters(merge);
    ExpressionMatrix matrix;
    if (!readMatrix(parameters, stdout, &matrix)) return 1;
    std::vector<double> seconds = taskSeconds(merge);
    const char* counts = std::getenv("SHARD_COUNTS");
    std::istringstream shardCounts(counts != nullptr ? counts : "8 64 256");
    if (listTasks) {
        ShardPlan plan = planShards(parameters, matrix, run.shardCount);
        for (size_t t = 0; t < seconds.size(); ++t)
            std::printf("%zu %.0f %.6f\n", t, plan.estimatedSize[t], seconds[t]);
    } else {
        std::printf("%6s %10s %10s %10s %8s\n", "shards", "longest", "mean", "total", "ratio");
        for (int32_t shards; shardCounts >> shards;) {
            ShardPlan plan = planShards(parameters, matrix, shards);
            if (plan.taskLevel != run.taskLevel)
                std::printf("%6d cut at level %d, the traces at %d: no figure\n", shards,
                            plan.taskLevel, run.taskLevel);
            else
                printShardCount(plan, seconds, shards);
        }
    }
    return 0;
}
