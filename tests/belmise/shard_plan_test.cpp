#include "belmise/shards/shard_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "belmise/parallel_search.h"
#include "tests/belmise/shard_fixture.h"

namespace {

using namespace belmise;

void expectEveryTaskInOneShard(const ShardPlan& plan, int32_t shardCount,
                               const std::string& name) {
    size_t taskCount = plan.estimatedSize.size();
    ASSERT_EQ(plan.shardOfTask.size(), taskCount) << name;
    ASSERT_EQ(plan.estimatedLoad.size(), static_cast<size_t>(shardCount)) << name;
    std::vector<int32_t> timesDealt(taskCount, 0);
    for (int32_t shard = 0; shard < shardCount; ++shard) {
        double load = 0;
        for (size_t task : tasksOfShard(plan, shard)) {
            ++timesDealt[task];
            load += plan.estimatedSize[task];
        }
        EXPECT_NEAR(load, plan.estimatedLoad[shard], 1e-9 * (1 + load))
            << name << " shard " << shard;
    }
    for (size_t task = 0; task < taskCount; ++task)
        EXPECT_EQ(timesDealt[task], 1) << name << " task " << task;
}

// Largest estimate first, to the least loaded shard; ties go to the earlier task and the
// lower shard.
TEST(ShardPlan, DealsLargestTasksFirstToTheLeastLoadedShard) {
    struct Case {
        std::vector<double> sizes;
        int32_t shardCount;
        std::vector<int32_t> shardOfTask;
        std::vector<double> load;
    };
    const std::vector<Case> cases = {
        {{5, 3, 3, 1}, 2, {0, 1, 1, 0}, {6, 6}},
        {{1, 2, 3, 4, 5, 6}, 3, {0, 1, 2, 2, 1, 0}, {7, 7, 7}},
        {{2, 2, 2}, 1, {0, 0, 0}, {6}},
        {{2, 1, 3}, 5, {1, 2, 0}, {3, 2, 1, 0, 0}},  // more shards than tasks
        {{}, 2, {}, {0, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        ShardPlan plan;
        plan.estimatedSize = cases[c].sizes;
        dealTasks(&plan, cases[c].shardCount);
        EXPECT_EQ(plan.shardOfTask, cases[c].shardOfTask) << "case " << c;
        EXPECT_EQ(plan.estimatedLoad, cases[c].load) << "case " << c;
    }
}

// Every shard plans alone, so the same call must give every shard the same plan; and each
// task must reach exactly one shard, however many shards there are.
TEST(ShardPlan, EveryTaskGoesToExactlyOneShard) {
    LoadedMatrix matrix(madeUpMatrix(40, 12), 40, 12, 0.1f, 3, 3, 0.4f);
    ASSERT_TRUE(matrix.ok());
    ShardPlan plan;
    for (int32_t shardCount : {1, 2, 3, 7, 16}) {
        std::string name = std::to_string(shardCount) + " shards";
        plan = planShards(matrix.args(), matrix.matrix(), shardCount);
        expectEveryTaskInOneShard(plan, shardCount, name);
        EXPECT_EQ(planShards(matrix.args(), matrix.matrix(), shardCount).shardOfTask,
                  plan.shardOfTask)
            << name;
        EXPECT_TRUE(plan.estimatedSize.size() >= 64u * shardCount ||
                    plan.taskLevel == taskLevel(matrix.args()))
            << name << ": " << plan.estimatedSize.size() << " tasks at level " << plan.taskLevel;
    }
    // The last plan cut its tasks as deep as a plan cuts them: more shards cannot get more.
    int32_t moreShardsThanTasks = static_cast<int32_t>(plan.estimatedSize.size()) + 5;
    plan = planShards(matrix.args(), matrix.matrix(), moreShardsThanTasks);
    ASSERT_LT(plan.estimatedSize.size(), static_cast<size_t>(moreShardsThanTasks));
    expectEveryTaskInOneShard(plan, moreShardsThanTasks, "more shards than tasks");
}

}  // namespace
