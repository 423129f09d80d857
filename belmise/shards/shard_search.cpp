/*
 * Runs one shard of a split search and merges the shards' traces into a single run. A shard gets
 * its plan, either read from a file or dealt alike by planShards, and starts threads that claim
 * its tasks in ascending order. Each thread walks from the root or from the plan's kept nodes,
 * searches only its claimed task into a SearchTrace, writes that trace through the shared writer
 * under a mutex, then claims the next task; if its own store fills first, it lowers the shared
 * stop task instead. The merge reads every trace, checks them against each other and the data
 * file, maps each task to its trace, then offers tasks in order, replaying traced ones and
 * searching the rest live.
 */
#include "belmise/shards/shard_search.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "belmise/call_error.h"
#include "belmise/chain_search.h"
#include "belmise/cluster_store.h"
#include "belmise/cluster_writer.h"
#include "belmise/matrix_reader.h"
#include "belmise/parallel_search.h"
#include "belmise/shards/shard_plan.h"

namespace belmise {

namespace {

// A thread holding this has no task, and beginShardTask answers stop for it.
constexpr size_t noClaim = SIZE_MAX;

// Seconds as a double: wall time for CLOCK_MONOTONIC, the calling thread's CPU time for
// CLOCK_THREAD_CPUTIME_ID. For example, 2 s and 500000000 ns give 2.5.
double secondsOf(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A null monitor means no cancellation is ever requested.
bool cancelRequested(const ClusteringArguments& parameters) {
    return parameters.monitor != nullptr && parameters.monitor->cancelRequested();
}

// ---- One shard: its threads claim its tasks in order and trace each with a store of
// their own that tells which clusters they met already.

struct ShardSearch {
    const ClusteringArguments& parameters;
    const ExpressionMatrix& matrix;
    const int32_t* rootMembers;
    const ShardPlan& plan;
    const std::vector<size_t>& tasks;  // this shard's, ascending
    ShardTraceWriter& writer;
    // Threads fetch_add this, so each index is handed out once; it keeps growing past tasks.size()
    // as threads try to claim again.
    std::atomic<size_t> nextClaim{0};          // index into tasks
    // Holds a task number, not an index. It is lowered by compare-exchange to the smallest task
    // where a thread's store filled, and claimNextTask refuses tasks at or past it.
    std::atomic<uint64_t> stopTask{noStopTask};  // no thread starts a task from here on
    std::atomic<uint64_t> chainsVisited{0};      // by every thread, in its walk and tasks
    // Keeps two threads from writing their task blocks at once.
    pthread_mutex_t writing = PTHREAD_MUTEX_INITIALIZER;
};

// Per-thread state, passed as the coordinator to the task callbacks and to the thread function.
struct ShardThread {
    ShardSearch* shard;
    size_t claimed;  // index into the shard's tasks, or noClaim
    SearchTrace trace;  // of the task being searched
    std::atomic<bool> finished;
    double taskStart;
};

// Fails past the end of the list or when the task at that index is at or past stopTask, and then
// marks the thread finished. For example, with tasks {3,7,12} and stopTask 7, the second claim
// gets index 1, task 7, and fails.
bool claimNextTask(ShardThread& thread) {
    ShardSearch& shard = *thread.shard;
    size_t next = shard.nextClaim.fetch_add(1);
    bool claimed = next < shard.tasks.size() && shard.tasks[next] < shard.stopTask.load();
    thread.claimed = claimed ? next : noClaim;
    if (!claimed) thread.finished = true;
    return claimed;
}

// Called at each task the walk meets, in order. Every task but the claimed one is skipped; the
// claimed one is searched with the thread's trace attached and its CPU clock started.
TaskStart beginShardTask(SearchContext& search, size_t task, void* coordinator) {
    ShardThread& thread = *static_cast<ShardThread*>(coordinator);
    if (thread.claimed == noClaim) return TaskStart::stop;
    if (task != thread.shard->tasks[thread.claimed]) return TaskStart::skip;
    search.trace = &thread.trace;
    thread.taskStart = secondsOf(CLOCK_THREAD_CPUTIME_ID);
    return TaskStart::search;
}

// Said at once, since the shard goes on with its other threads' tasks: a search that fills
// the store costs each shard about as much as the single run.
void warnShardStoreFilled(const ShardSearch& shard, uint64_t task) {
    std::fprintf(stderr,
                 "Warning: a thread of this shard met as many clusters as a run stores (%d) at "
                 "task %llu, and a search that fills the store gains nothing from shards; ",
                 maxClusterCount, static_cast<unsigned long long>(task));
    printFewerClustersAdvice(stderr, shard.parameters);
}

// A task in which the thread's store filled is left untraced, and so is every later one.
bool endShardTask(SearchContext& search, size_t task, bool goOn, void* coordinator) {
    ShardThread& thread = *static_cast<ShardThread*>(coordinator);
    ShardSearch& shard = *thread.shard;
    // Detached before the trace is written or dropped, so the walk between tasks records into no
    // trace.
    search.trace = nullptr;
    // A completed task's trace is written with the thread's CPU seconds for it; the writer is
    // shared, hence the lock.
    if (goOn) {
        double seconds = secondsOf(CLOCK_THREAD_CPUTIME_ID) - thread.taskStart;
        pthread_mutex_lock(&shard.writing);
        shard.writer.writeTask(task, thread.trace, seconds);
        pthread_mutex_unlock(&shard.writing);
    } else {
        // compare_exchange_weak reloads stop on failure, so the loop ends once stop is at or below
        // task. For example, stop 40 and task 25 set it to 25, and a later task 30 leaves it.
        uint64_t stop = shard.stopTask.load();
        while (task < stop && !shard.stopTask.compare_exchange_weak(stop, task)) {
        }
        // Only a thread that found no earlier stop and whose store is full warns.
        if (stop == noStopTask && clusterStoreFull(*search.store))
            warnShardStoreFilled(shard, task);
        thread.finished = true;
    }
    // Each task starts from an empty trace, and the finished task's pools are released.
    thread.trace = SearchTrace{};
    // The walk goes on only after a written task and a successful claim of the next one.
    return goOn && claimNextTask(thread);
}

// The walk from the root, begun at the kept nodes that hold the thread's next task.
void searchFromTaskNodes(SearchContext& search, ShardThread& thread) {
    const ShardPlan& plan = thread.shard->plan;
    const std::vector<TaskNode>& nodes = plan.taskNodes;
    // Each kept node covers the tasks from its firstTask up to the next node's firstTask, and the
    // last node covers up to the task count. For example, with firstTasks 0, 5, 9 and claimed task
    // 6, node 0 is passed over and node 1 is searched. tasksMet is set so task numbers match the
    // full walk's.
    for (size_t i = 0; i < nodes.size() && !thread.finished; ++i) {
        size_t end = i + 1 < nodes.size() ? nodes[i + 1].firstTask : plan.estimatedSize.size();
        if (thread.shard->tasks[thread.claimed] >= end) continue;
        search.split->tasksMet = nodes[i].firstTask;
        searchTasksBelow(search, nodes[i].pMembers.data(), nodes[i].nMembers.data(),
                         nodes[i].chain.data());
    }
}

void* searchShardTasks(void* coordinator) {
    ShardThread& thread = *static_cast<ShardThread*>(coordinator);
    const ShardSearch& shard = *thread.shard;
    // A thread with nothing to claim returns without building a store.
    if (!claimNextTask(thread)) return nullptr;
    // The clusters the thread has met, in all its tasks: it stops where a run's store fills.
    ClusterStore seen = newGrowingStore();
    seen.capacity = maxClusterCount;
    // seen outlives every task, so a cluster met in an earlier task counts as met in the later
    // ones.
    SearchContext search(shard.parameters, shard.matrix, &seen);
    // abandoned points at finished, which claimNextTask and endShardTask set.
    search.abandoned = &thread.finished;
    TaskSplit split{shard.plan.taskLevel, 0, beginShardTask, endShardTask, &thread, 0};
    search.split = &split;
    // Without kept nodes every thread walks from the root and skips each task it has not claimed.
    if (shard.plan.taskNodes.empty())
        searchFromRootMembers(search, shard.rootMembers);
    else
        searchFromTaskNodes(search, thread);
    // Added once per thread, after its walk ends.
    thread.shard->chainsVisited += search.chainsVisited;
    return nullptr;
}

void searchShard(ShardSearch& shard, int32_t threadCount) {
    // The () value-initialises each ShardThread, so finished starts false before the first claim.
    std::unique_ptr<ShardThread[]> threads(new ShardThread[threadCount]());
    std::unique_ptr<pthread_t[]> started(new pthread_t[threadCount]);
    int32_t startedCount = 0;
    for (int32_t t = 0; t < threadCount; ++t) threads[t].shard = &shard;
    // Threads start until one fails. If none start, the calling thread does the shard's work
    // itself, and only started threads are joined.
    while (startedCount < threadCount &&
           startSearchThread(&started[startedCount], shard.matrix, searchShardTasks,
                             &threads[startedCount]))
        ++startedCount;
    if (startedCount == 0) searchShardTasks(&threads[0]);
    for (int32_t t = 0; t < startedCount; ++t) pthread_join(started[t], nullptr);
}

// The identity written with the trace or plan: the data's identity, the parameters, the shard, the
// task level and the task count.
ShardRunIdentity identityOf(const ShardArguments& arguments, const DataIdentity& data,
                            const ShardPlan& plan) {
    const miners::RegClusterArguments& call = arguments.call;
    return ShardRunIdentity{call.datafile,         data,
                            call.numGenes,         call.numConditions,
                            call.MinGene,          call.MinC,
                            call.regthreshold,     call.epsilon,
                            arguments.shardIndex,  arguments.shardCount,
                            plan.taskLevel,        plan.estimatedSize.size()};
}

void printShardSummary(const ShardArguments& arguments, const ShardPlan& plan,
                       const std::vector<size_t>& tasks, const ShardSearch& shard,
                       double seconds) {
    uint64_t stopTask = shard.stopTask.load();
    double total = 0;
    for (double load : plan.estimatedLoad) total += load;
    // shardIndex counts from 1, hence the - 1. For example, loads 30, 50 and 20 give shard 2 a
    // 50.0% share; a zero total prints 0.
    double share = total > 0 ? 100.0 * plan.estimatedLoad[arguments.shardIndex - 1] / total : 0;
    std::printf("Shard %d/%d: %zu of %zu tasks, estimated share %.1f%%\n", arguments.shardIndex,
                arguments.shardCount, tasks.size(), plan.estimatedSize.size(), share);
    if (stopTask != noStopTask)
        std::printf("Stopped at task %llu: a thread met as many clusters as a run stores\n",
                    static_cast<unsigned long long>(stopTask));
    std::printf("Chains visited: %llu\n", static_cast<unsigned long long>(shard.chainsVisited));
    std::printf("Runtime: %.3f\n", seconds);
}

// The plan the shard was given, or its own, dealt alike by every shard.
bool planOfShard(const ShardArguments& arguments, const ClusteringArguments& parameters,
                 const ExpressionMatrix& matrix, const DataIdentity& data, ShardPlan* plan) {
    if (arguments.planPath != nullptr)
        return readShardPlan(arguments.planPath, identityOf(arguments, data, *plan), plan);
    *plan = planShards(parameters, matrix, arguments.shardCount);
    return !cancelRequested(parameters);  // the plan may be cut short
}

bool searchIntoTrace(const ShardArguments& arguments, const ClusteringArguments& parameters,
                     const ExpressionMatrix& matrix, const DataIdentity& data) {
    double start = secondsOf(CLOCK_MONOTONIC);
    ShardPlan plan;
    if (!planOfShard(arguments, parameters, matrix, data, &plan)) return false;
    // The shard index counts from 1, while the plan's shards count from 0.
    std::vector<size_t> tasks = tasksOfShard(plan, arguments.shardIndex - 1);
    ShardTraceWriter writer;
    if (!writer.open(arguments.tracePath, identityOf(arguments, data, plan))) return false;
    common::Block<int32_t> rootMembers = newRootMembers(matrix);
    ShardSearch shard{parameters, matrix, rootMembers.get(), plan, tasks, writer};
    // searchThreads(0) capped at the shard's task count, but at least 1. For example, 8 threads
    // and 3 tasks give 3; with 0 tasks the single thread claims nothing and returns.
    int32_t threads = std::max<int32_t>(1, std::min<size_t>(searchThreads(0), tasks.size()));
    searchShard(shard, threads);
    rootMembers.reset();
    if (cancelRequested(parameters)) return false;  // the writer removes what it staged
    double seconds = secondsOf(CLOCK_MONOTONIC) - start;
    // The trace records where the shard stopped, and the summary prints only after finish
    // succeeds.
    if (!writer.finish(shard.stopTask.load(), seconds)) return false;
    printShardSummary(arguments, plan, tasks, shard, seconds);
    return true;
}

// ---- The merge

// Traced tasks are replayed into the run's store as a worker's are; a task no shard traced,
// or whose block can no longer be read, is searched here.
enum class Replay { replayed, untraced, storeFull };

Replay replayTask(SearchContext& live, const ShardMerge& merge, size_t task) {
    // Task numbers beyond traceOfTask, or held by no trace, count as untraced.
    int32_t holder = task < merge.traceOfTask.size() ? merge.traceOfTask[task] : -1;
    if (holder < 0) return Replay::untraced;
    const ShardTraceFile& file = merge.traces[holder];
    // lower_bound needs each trace's task list sorted by task number.
    auto block = std::lower_bound(file.tasks.begin(), file.tasks.end(), task,
                                  [](const TracedTask& a, size_t t) { return a.task < t; });
    SearchTrace trace;
    if (!loadTracedTask(file, *block, &trace)) return Replay::untraced;
    // replayTrace answering false is taken as the run's store being full.
    return replayTrace(live, trace) ? Replay::replayed : Replay::storeFull;
}

struct MergeRun {
    const ClusteringArguments& parameters;
    const ExpressionMatrix& matrix;
    ClusterStore* store;
    const ClusterWriter* writer;
    ShardMerge& merge;
    size_t replayedTasks;  // the tasks offered before the walk, which skips them
};

TaskStart beginMergedTask(SearchContext& live, size_t task, void* coordinator) {
    const MergeRun& run = *static_cast<const MergeRun*>(coordinator);
    // Tasks already replayed by replayWithoutWalk are met again by the walk and skipped.
    if (task < run.replayedTasks) return TaskStart::skip;
    // A traced task is replayed and skipped, an untraced one is searched live, and a full store
    // stops the walk.
    switch (replayTask(live, run.merge, task)) {
        case Replay::replayed:
            return TaskStart::skip;
        case Replay::untraced:
            return TaskStart::search;
        case Replay::storeFull:
            break;
    }
    return TaskStart::stop;
}

bool afterMergedTask(SearchContext&, size_t, bool goOn, void*) { return goOn; }

// Tasks below the root or its children hang below nodes whose walk prints and offers
// nothing (chain length 1 at most), so their traces are offered in task order without
// walking the top, which costs as much as a shard's plan. Answers whether the walk must
// take over, from the first task that is untraced or cannot be read.
bool replayWithoutWalk(SearchContext& live, MergeRun* run) {
    const ShardRunIdentity& identity = mergedRun(run->merge);
    // For deeper task levels the walk handles everything from task 0.
    if (identity.taskLevel > 1) return true;
    // replayedTasks ends at the first task the walk must handle. For example, traces for tasks 0
    // to 4 and none for task 5 leave it at 5.
    for (; run->replayedTasks < identity.taskCount; ++run->replayedTasks) {
        if (cancelRequested(run->parameters)) return false;
        Replay replay = replayTask(live, run->merge, run->replayedTasks);
        if (replay == Replay::storeFull) return false;
        if (replay == Replay::untraced) return true;
    }
    // Every task was replayed, so no walk is needed.
    return false;
}

void* replayShards(void* argument) {
    MergeRun& run = *static_cast<MergeRun*>(argument);
    SearchContext live(run.parameters, run.matrix, run.store);
    live.writer = run.writer;
    // Returns without walking when all tasks were replayed, the store filled or a cancel was
    // requested.
    if (!replayWithoutWalk(live, &run)) return nullptr;
    TaskSplit split{mergedRun(run.merge).taskLevel, 0, beginMergedTask, afterMergedTask, &run, 0};
    live.split = &split;
    searchFromRootMembers(live, newRootMembers(run.matrix).get());
    return nullptr;
}

void fillStoreFromShards(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
                         ClusterStore* store, const ClusterWriter* writer, void* context) {
    MergeRun run{parameters, matrix, store, writer, *static_cast<ShardMerge*>(context), 0};
    runOnSearchThread(matrix, replayShards, &run);
}

// Every trace must come from the same data and parameters, one per shard, and be cut into
// tasks as this build cuts them.
bool checkShardsAgree(const ShardMerge& merge) {
    // The first trace is the reference the others are compared with. byShard remembers which file
    // took each shard index, so a duplicate is reported with both paths.
    const ShardTraceFile& first = merge.traces[0];
    std::vector<const ShardTraceFile*> byShard(first.run.shardCount, nullptr);
    for (const ShardTraceFile& trace : merge.traces) {
        const char* problem = nullptr;
        const ShardTraceFile* other = &first;
        if (!sameData(first.run, trace.run)) {
            problem = "made from another data file than";
        } else if (!sameParameters(first.run, trace.run)) {
            problem = "made with other parameters than";
        } else if (trace.run.shardCount != first.run.shardCount) {
            problem = "one of another number of shards than";
        } else if (byShard[trace.run.shardIndex - 1] != nullptr) {
            problem = "the same shard as";
            other = byShard[trace.run.shardIndex - 1];
        }
        if (problem != nullptr) {
            callError.print(stdout, "Error: %s: %s %s\n", trace.path.c_str(), problem,
                            other->path.c_str());
            return false;
        }
        byShard[trace.run.shardIndex - 1] = &trace;
    }
    // With duplicates already refused, this count check catches a missing shard; for example, 3
    // traces of a 4-shard run fail here.
    if (merge.traces.size() != static_cast<size_t>(first.run.shardCount)) {
        callError.print(stdout, "Error: %s: shard %d of %d, but %zu traces given\n",
                        first.path.c_str(), first.run.shardIndex, first.run.shardCount,
                        merge.traces.size());
        return false;
    }
    return true;
}

bool checkDataFile(const ShardMerge& merge) {
    const ShardRunIdentity& run = mergedRun(merge);
    DataIdentity data;
    if (!identifyDataFile(run.datafile.c_str(), &data)) {
        callError.print(stdout, "Error: %s: cannot open for reading\n", run.datafile.c_str());
        return false;
    }
    // Size and hash must both match, so a file at the same path whose contents changed since the
    // shards ran is refused.
    if (data.bytes != run.data.bytes || data.hash != run.data.hash) {
        callError.print(stdout, "Error: %s: not the data file the shards read (%s)\n",
                        run.datafile.c_str(), merge.traces[0].path.c_str());
        return false;
    }
    return true;
}

bool indexTasks(ShardMerge* merge) {
    const ShardRunIdentity& run = mergedRun(*merge);
    // -1 marks tasks no trace holds, which replayTask reports as untraced.
    merge->traceOfTask.assign(run.taskCount, -1);
    for (size_t t = 0; t < merge->traces.size(); ++t) {
        for (const TracedTask& task : merge->traces[t].tasks) {
            int32_t& holder = merge->traceOfTask[task.task];
            // A task held by two traces is refused, naming both files.
            if (holder >= 0) {
                callError.print(stdout, "Error: %s: task %llu traced also by %s\n",
                                merge->traces[t].path.c_str(),
                                static_cast<unsigned long long>(task.task),
                                merge->traces[holder].path.c_str());
                return false;
            }
            holder = static_cast<int32_t>(t);
        }
    }
    return true;
}

// What a shard and the plan start from: the checked parameters, the matrix and the data
// file's identity; answers false after printing why.
bool readSearchInput(const ShardArguments& arguments, ClusteringArguments* parameters,
                     ExpressionMatrix* matrix, DataIdentity* data) {
    *parameters = roundedArguments(arguments.call);
    // Validation comes before the matrix is read, and each step stops at its first error.
    if (!validArguments(stdout, *parameters) || !readMatrix(*parameters, stdout, matrix))
        return false;
    if (!identifyDataFile(arguments.call.datafile, data)) {
        callError.print(stdout, "Error: %s: cannot open for reading\n", arguments.call.datafile);
        return false;
    }
    return true;
}

}  // namespace

bool runShard(const ShardArguments& arguments) {
    ClusteringArguments parameters{};
    ExpressionMatrix matrix;
    DataIdentity data;
    return readSearchInput(arguments, &parameters, &matrix, &data) &&
           searchIntoTrace(arguments, parameters, matrix, data);
}

bool runPlan(const ShardArguments& arguments) {
    ClusteringArguments parameters{};
    ExpressionMatrix matrix;
    DataIdentity data;
    if (!readSearchInput(arguments, &parameters, &matrix, &data)) return false;
    double start = secondsOf(CLOCK_MONOTONIC);
    ShardPlan plan = planShards(parameters, matrix, arguments.shardCount);
    // The plan file is written only when no cancel was requested during planning.
    if (cancelRequested(parameters) ||
        !writeShardPlan(arguments.planPath, identityOf(arguments, data, plan), plan))
        return false;
    std::printf("Plan for %d shards: %zu tasks at chain length %d\n", arguments.shardCount,
                plan.estimatedSize.size(), plan.taskLevel);
    std::printf("Runtime: %.3f\n", secondsOf(CLOCK_MONOTONIC) - start);
    return true;
}

bool openShardMerge(const char* const* tracePaths, int32_t count, ShardMerge* merge) {
    merge->traces.resize(count);
    for (int32_t t = 0; t < count; ++t)
        if (!readShardTrace(tracePaths[t], &merge->traces[t])) return false;
    // count > 0 guards checkShardsAgree, which reads traces[0]. The checks then run in order, and
    // each stops at its first error.
    return count > 0 && checkShardsAgree(*merge) && checkDataFile(*merge) && indexTasks(merge);
}

// The first trace stands for the run; checkShardsAgree showed the others share its data and
// parameters.
const ShardRunIdentity& mergedRun(const ShardMerge& merge) { return merge.traces[0].run; }

ClusteringArguments mergedParameters(const ShardMerge& merge) {
    const ShardRunIdentity& run = mergedRun(merge);
    return roundedArguments({run.datafile.c_str(), run.numGenes, run.numConditions,
                             run.regthreshold, run.MinGene, run.MinC, run.epsilon, nullptr, 0});
}

// The merge is passed by address as the context fillStoreFromShards casts back, so it must outlive
// the source's use.
ClusterSource mergeSource(ShardMerge& merge) { return ClusterSource{fillStoreFromShards, &merge}; }

}  // namespace belmise
