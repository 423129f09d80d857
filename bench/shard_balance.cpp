// From the traces of one sharded search, the balance other shard counts would give: the
// tasks' own times (thread CPU seconds, recorded in the traces) dealt by the shards' rule,
// with the tasks' sizes estimated as the shards estimate them and, side by side, as the
// square of the members that can take a task's condition next.
//
//   shard-balance [--tasks] TRACE_1 ... TRACE_N
//
// Given only some of the N traces (shards that did not finish), it deals the tasks those
// traced alone, and says how many of the search's tasks that is.
//
// Prints, per shard count in SHARD_COUNTS (default "8 64 256") and estimate, the longest
// and the mean shard's search seconds, their total and its ratio to the longest; with
// --tasks, one line per task (its number, both estimates and its seconds) instead. Run
// where the data file the shards read is found by the same path.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "belmise/matrix_reader.h"
#include "belmise/shards/shard_plan.h"
#include "belmise/shards/shard_search.h"

using namespace belmise;

namespace {

constexpr double untraced = -1;

// Per task of the search, its seconds, or untraced.
std::vector<double> taskSeconds(const std::vector<ShardTraceFile>& traces) {
    std::vector<double> seconds(traces[0].run.taskCount, untraced);
    for (const ShardTraceFile& trace : traces)
        for (const TracedTask& task : trace.tasks) seconds[task.task] = task.seconds;
    return seconds;
}

// Reads the traces, which must come from one run; the merge's checks but that all N are
// there.
bool readTraces(char** paths, int count, std::vector<ShardTraceFile>* traces) {
    traces->resize(count);
    for (int t = 0; t < count; ++t) {
        ShardTraceFile& trace = (*traces)[t];
        if (!readShardTrace(paths[t], &trace)) return false;
        if (!sameData(trace.run, (*traces)[0].run) ||
            !sameParameters(trace.run, (*traces)[0].run) ||
            trace.run.shardCount != (*traces)[0].run.shardCount) {
            std::printf("Error: %s: not of the run of %s\n", paths[t], paths[0]);
            return false;
        }
    }
    return true;
}

// The plan's traced tasks alone, dealt among the shards by the same rule.
ShardPlan tracedPart(const ShardPlan& plan, const std::vector<double>& seconds,
                     int32_t shards, std::vector<double>* tracedSeconds) {
    ShardPlan part;
    tracedSeconds->clear();
    for (size_t t = 0; t < seconds.size(); ++t) {
        if (seconds[t] == untraced) continue;
        part.estimatedSize.push_back(plan.estimatedSize[t]);
        tracedSeconds->push_back(seconds[t]);
    }
    dealTasks(&part, shards);
    return part;
}

void printShardCount(const char* estimate, const ShardPlan& whole,
                     const std::vector<double>& allSeconds, int32_t shards) {
    std::vector<double> seconds;
    ShardPlan plan = tracedPart(whole, allSeconds, shards, &seconds);
    std::vector<double> load(shards, 0.0);
    for (size_t t = 0; t < seconds.size(); ++t) load[plan.shardOfTask[t]] += seconds[t];
    double total = 0;
    for (double l : load) total += l;
    double longest = *std::max_element(load.begin(), load.end());
    std::printf("%6d %-9s %10.3f %10.3f %10.3f %8.2f %6.2f\n", shards, estimate, longest,
                total / shards, total, longest > 0 ? total / longest : 0.0,
                longest > 0 ? total / longest / shards : 0.0);
}

void printBalance(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
                  const ShardRunIdentity& run, const std::vector<double>& seconds) {
    const char* counts = std::getenv("SHARD_COUNTS");
    std::istringstream shardCounts(counts != nullptr ? counts : "8 64 256");
    std::printf("%6s %-9s %10s %10s %10s %8s %6s\n", "shards", "estimate", "longest", "mean",
                "total", "ratio", "of N");
    for (int32_t shards; shardCounts >> shards;) {
        ShardPlan sampled = planShards(parameters, matrix, shards);
        ShardPlan squared =
            planShards(parameters, matrix, shards, TaskEstimate::nextMembersSquared);
        if (sampled.taskLevel != run.taskLevel) {
            std::printf("%6d cut at level %d, the traces at %d: no figure\n", shards,
                        sampled.taskLevel, run.taskLevel);
            continue;
        }
        printShardCount("members^2", squared, seconds, shards);
        printShardCount("sampled", sampled, seconds, shards);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool listTasks = argc > 1 && std::strcmp(argv[1], "--tasks") == 0;
    int first = listTasks ? 2 : 1;
    ShardMerge merge;
    if (argc <= first || !readTraces(argv + first, argc - first, &merge.traces)) return 1;
    const ShardRunIdentity& run = mergedRun(merge);
    ClusteringArguments parameters = mergedParameters(merge);
    ExpressionMatrix matrix;
    if (!readMatrix(parameters, stdout, &matrix)) return 1;
    std::vector<double> seconds = taskSeconds(merge.traces);
    size_t traced = std::count_if(seconds.begin(), seconds.end(),
                                  [](double s) { return s != untraced; });
    if (!listTasks) {
        std::printf("traced: %zu of %zu tasks\n", traced, seconds.size());
        printBalance(parameters, matrix, run, seconds);
        return 0;
    }
    ShardPlan sampled = planShards(parameters, matrix, run.shardCount);
    ShardPlan squared =
        planShards(parameters, matrix, run.shardCount, TaskEstimate::nextMembersSquared);
    for (size_t t = 0; t < seconds.size(); ++t)
        std::printf("%zu %.0f %.0f %.6f\n", t, squared.estimatedSize[t],
                    sampled.estimatedSize[t], seconds[t]);
    return 0;
}
