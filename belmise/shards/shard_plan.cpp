#include "belmise/shards/shard_plan.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

#include "belmise/chain_search.h"
#include "belmise/cluster_store.h"
#include "belmise/parallel_search.h"

namespace belmise {

namespace {

// The deepest task level whose nodes the plan keeps: the root's children are at most
// numConditions, their member lists together at most twice the matrix's genes each.
constexpr int32_t deepestKeptLevel = 1;

std::vector<int32_t> copyOfMembers(const int32_t* members) {
    return std::vector<int32_t>(members, members + members[0] + 1);
}

void keepTaskNode(ShardPlan* plan, const TaskSplit& split, size_t task) {
    std::vector<int16_t> chain(split.nodeChain, split.nodeChain + plan->taskLevel + 1);
    chain[0] = static_cast<int16_t>(plan->taskLevel);
    if (!plan->taskNodes.empty() && plan->taskNodes.back().chain == chain) return;
    plan->taskNodes.push_back(TaskNode{std::move(chain), copyOfMembers(split.nodePMembers),
                                       copyOfMembers(split.nodeNMembers), task});
}

TaskStart listTask(SearchContext& search, size_t task, void* coordinator) {
    ShardPlan& plan = *static_cast<ShardPlan*>(coordinator);
    if (plan.taskLevel <= deepestKeptLevel) keepTaskNode(&plan, *search.split, task);
    double members = search.split->taskMembers;
    plan.estimatedSize.push_back(plan.estimate == TaskEstimate::firstLevelsSampled
                                     ? search.split->taskSize
                                     : members * members);
    return TaskStart::skip;
}

bool afterTask(SearchContext&, size_t, bool goOn, void*) { return goOn; }

// The walk above the task level offers nothing to the store, so it needs only an empty one.
void listTasks(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
               ShardPlan* plan) {
    ClusterStore unused = newGrowingStore();
    SearchContext walk(parameters, matrix, &unused);
    TaskSplit split{plan->taskLevel, 0, listTask, afterTask, plan, 0};
    split.measureTasks = plan->estimate == TaskEstimate::firstLevelsSampled;
    walk.split = &split;
    searchFromRootMembers(walk, newRootMembers(matrix).get());
}

// Every shard and the merge walk the levels above the tasks, so the tasks are cut at the
// shallowest level that gives each shard this many to even out, and no deeper than a
// shared search cuts them.
constexpr size_t tasksPerShard = 64;

}  // namespace

void dealTasks(ShardPlan* plan, int32_t shardCount) {
    size_t taskCount = plan->estimatedSize.size();
    std::vector<size_t> bySize(taskCount);
    std::iota(bySize.begin(), bySize.end(), 0);
    std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) {
        return plan->estimatedSize[a] > plan->estimatedSize[b];
    });
    using Load = std::pair<double, int32_t>;  // estimated load, shard
    std::priority_queue<Load, std::vector<Load>, std::greater<Load>> leastLoaded;
    for (int32_t s = 0; s < shardCount; ++s) leastLoaded.push({0.0, s});
    plan->shardOfTask.assign(taskCount, 0);
    plan->estimatedLoad.assign(shardCount, 0.0);
    for (size_t task : bySize) {
        Load least = leastLoaded.top();
        leastLoaded.pop();
        plan->shardOfTask[task] = least.second;
        least.first += plan->estimatedSize[task];
        plan->estimatedLoad[least.second] = least.first;
        leastLoaded.push(least);
    }
}

ShardPlan planShards(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
                     int32_t shardCount, TaskEstimate estimate) {
    ShardPlan plan;
    plan.estimate = estimate;
    size_t wanted = tasksPerShard * static_cast<size_t>(shardCount);
    int32_t deepest = taskLevel(parameters);
    for (plan.taskLevel = 0;; ++plan.taskLevel) {
        plan.estimatedSize.clear();
        plan.taskNodes.clear();
        listTasks(parameters, matrix, &plan);
        if (plan.estimatedSize.size() >= wanted || plan.taskLevel >= deepest) break;
    }
    dealTasks(&plan, shardCount);
    return plan;
}

std::vector<size_t> tasksOfShard(const ShardPlan& plan, int32_t shard) {
    std::vector<size_t> tasks;
    for (size_t task = 0; task < plan.shardOfTask.size(); ++task)
        if (plan.shardOfTask[task] == shard) tasks.push_back(task);
    return tasks;
}

}  // namespace belmise
