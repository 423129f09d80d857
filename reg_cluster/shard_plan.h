// The dealing of one search's tasks among shards: every shard walks the top of the search,
// meets the same tasks in the same order and deals them by the same rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reg_cluster/tables.h"

namespace reg_cluster {

struct ShardPlan {
    int32_t taskLevel;                     // the chain length whose extensions are the tasks
    std::vector<double> estimatedSize;     // per task, in the order the search meets them
    std::vector<int32_t> shardOfTask;      // per task, its shard (0-based)
    std::vector<double> estimatedLoad;     // per shard, the estimated sizes of its tasks
};

// A task's size grows with the members that can take its condition next: every window
// below it works on them, and deeper nodes pair them again.
inline double estimatedTaskSize(int32_t members) {
    return static_cast<double>(members) * static_cast<double>(members);
}

// Cuts the search into tasks at the shallowest level that gives every shard several, lists
// them with their estimated sizes and deals them among shardCount shards: largest estimate first (the earlier task on a tie), each to the shard with the
// least estimated load so far (the lower shard on a tie).
ShardPlan planShards(const ClusteringArguments& parameters, const ExpressionMatrix& matrix,
                     int32_t shardCount);

// The tasks dealt to one shard, ascending.
std::vector<size_t> tasksOfShard(const ShardPlan& plan, int32_t shard);

}  // namespace reg_cluster
