// The dealing of one search's tasks among shards: every shard walks the top of the search,
// meets the same tasks in the same order and deals them by the same rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "belmise/tables.h"

namespace belmise {

// A node whose extensions are tasks, as the walk from the root reaches it.
struct TaskNode {
    std::vector<int16_t> chain;  // its length, then its conditions
    std::vector<int32_t> pMembers, nMembers;  // count first
    size_t firstTask;
};

// How a task's size is estimated: from its first two levels on a sample of the members
// (the rule the shards deal by), or, for comparison in the bench, as the square of the
// members that can take its condition next.
enum class TaskEstimate { firstLevelsSampled, nextMembersSquared };

struct ShardPlan {
    TaskEstimate estimate = TaskEstimate::firstLevelsSampled;
    int32_t taskLevel = 0;                 // the chain length whose extensions are the tasks
    std::vector<double> estimatedSize;     // per task, in the order the search meets them
    std::vector<int32_t> shardOfTask;      // per task, its shard (0-based)
    std::vector<double> estimatedLoad;     // per shard, the estimated sizes of its tasks
    // The nodes the tasks extend, in the walk's order, kept when the tasks hang below the
    // root or its children (numConditions nodes at most), so that a shard's threads start
    // there instead of walking the top again; empty for deeper tasks.
    std::vector<TaskNode> taskNodes;
};

// Cuts the search into tasks at the shallowest level that gives every shard several, lists
// them with their estimated sizes and deals them among shardCount shards: largest estimate
// first (the earlier task on a tie), each to the shard with the least estimated load so far
// (the lower shard on a tie).
ShardPlan planShards(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
                     int32_t shardCount,
                     TaskEstimate estimate = TaskEstimate::firstLevelsSampled);

// Deals the tasks of a plan whose sizes are listed, as planShards does.
void dealTasks(ShardPlan* plan, int32_t shardCount);

// The tasks dealt to one shard, ascending.
std::vector<size_t> tasksOfShard(const ShardPlan& plan, int32_t shard);

}  // namespace belmise
