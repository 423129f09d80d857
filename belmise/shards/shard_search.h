// One search split into shards that run as separate processes, and the merge of their
// traces into one run's store.
#pragma once

#include <cstdint>
#include <vector>

#include "belmise/clustering_run.h"
#include "belmise/shards/shard_trace_file.h"

namespace belmise {

// The arguments of a getRegCluster call as passed, without a result file (and with the
// caller's monitor, to stop the shard), and the shard.
struct ShardArguments {
    miners::RegClusterArguments call;
    int32_t shardIndex, shardCount;  // the index counts from 1; 0 for the plan
    const char* tracePath;
    const char* planPath = nullptr;  // the plan the shard reads, or the one runPlan writes
};

// Reads the matrix, deals the search's tasks among the shards (shard_plan) and writes that
// plan to arguments.planPath for the shards to read instead of each dealing alike. Answers
// false after printing why, or when the monitor asked it to stop, leaving no plan.
bool runPlan(const ShardArguments& arguments);

// Reads the matrix, deals the search's tasks among the shards (shard_plan), or reads them
// dealt from arguments.planPath when given, and searches this shard's tasks on searchThreads() threads into the trace. Each thread stops at the
// task where its own store of the clusters it met fills; the merge searches the tasks
// left untraced itself, if the run's store has room left by then. Answers false after
// printing why, or when the monitor asked it to stop, leaving no trace (an earlier file of
// that name stays as it was).
bool runShard(const ShardArguments& arguments);

// Every shard's trace, checked against the others and against the data file.
struct ShardMerge {
    std::vector<ShardTraceFile> traces;
    std::vector<int32_t> traceOfTask;  // per task, the trace that holds it, or -1
};

// Reads and checks the traces; on a problem prints one line naming the file and answers
// false.
bool openShardMerge(const char* const* tracePaths, int32_t count, ShardMerge* merge);

// The run's arguments as the shards were given them, and as the run uses them (without a
// result file).
const ShardRunIdentity& mergedRun(const ShardMerge& merge);
ClusteringArguments mergedParameters(const ShardMerge& merge);

// Offers the traced tasks to the run's store in the search's order, searching the untraced
// ones, so that the run stores, prints and writes what a single search would.
ClusterSource mergeSource(ShardMerge& merge);

}  // namespace belmise
