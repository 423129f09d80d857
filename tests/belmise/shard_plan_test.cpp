#include "belmise/shards/shard_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "belmise/parallel_search.h"
#include "belmise/shards/shard_trace_file.h"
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

struct ShardPlanFiles : ::testing::Test {
    ShardPlanFiles() : matrix(madeUpMatrix(16, 12), 16, 12, 0.1f, 3, 3, 0.4f) {}
    ~ShardPlanFiles() override { std::remove(path.c_str()); }

    // What a shard knows of its run before it reads the plan: not the tasks.
    ShardRunIdentity shardRun(int32_t shardCount) const {
        return shardRunOf(matrix, 1, shardCount, 0, 0);
    }
    // The plan of shardCount shards, written as the plan step writes it.
    ShardPlan writtenPlan(int32_t shardCount) const {
        ShardPlan plan = planShards(matrix.args(), matrix.matrix(), shardCount);
        ShardRunIdentity planRun =
            shardRunOf(matrix, 0, shardCount, plan.taskLevel, plan.estimatedSize.size());
        EXPECT_TRUE(writeShardPlan(path.c_str(), planRun, plan));
        return plan;
    }
    ReaderOutcome readBack(const ShardRunIdentity& run, ShardPlan* plan) const {
        return outcomeOf([&] { return readShardPlan(path.c_str(), run, plan); });
    }

    LoadedMatrix matrix;
    std::string path = scratchPath("plan");
};

// One shard gets its tasks below the root's children, whose nodes the plan keeps; three get
// theirs deeper, where it keeps none.
TEST_F(ShardPlanFiles, WrittenThenReadGivesTheSamePlan) {
    ASSERT_TRUE(matrix.ok());
    for (int32_t shardCount : {1, 3}) {
        ShardPlan written = writtenPlan(shardCount);
        ASSERT_EQ(written.taskNodes.empty(), shardCount == 3) << "level " << written.taskLevel;
        ShardPlan read;
        ReaderOutcome outcome = readBack(shardRun(shardCount), &read);
        ASSERT_TRUE(outcome.accepted) << outcome.printed;
        EXPECT_EQ(outcome.printed, "");
        EXPECT_EQ(read.taskLevel, written.taskLevel);
        EXPECT_EQ(read.estimatedSize, written.estimatedSize);
        EXPECT_EQ(read.shardOfTask, written.shardOfTask);
        EXPECT_EQ(read.estimatedLoad, written.estimatedLoad);
        ASSERT_EQ(read.taskNodes.size(), written.taskNodes.size());
        for (size_t n = 0; n < read.taskNodes.size(); ++n) {
            EXPECT_EQ(read.taskNodes[n].chain, written.taskNodes[n].chain) << "node " << n;
            EXPECT_EQ(read.taskNodes[n].pMembers, written.taskNodes[n].pMembers) << "node " << n;
            EXPECT_EQ(read.taskNodes[n].nMembers, written.taskNodes[n].nMembers) << "node " << n;
            EXPECT_EQ(read.taskNodes[n].firstTask, written.taskNodes[n].firstTask) << "node " << n;
        }
    }
}

TEST_F(ShardPlanFiles, APlanOfAnotherRunIsRefusedWithOneLine) {
    ASSERT_TRUE(matrix.ok());
    writtenPlan(3);
    struct Case {
        const char* problem;
        void (*change)(ShardRunIdentity*);
    };
    const Case cases[] = {
        {"made from another data file", [](ShardRunIdentity* run) { run->data.hash ^= 1; }},
        {"made from another data file", [](ShardRunIdentity* run) { run->datafile += "x"; }},
        {"made with other parameters", [](ShardRunIdentity* run) { run->MinGene += 1; }},
        {"made with other parameters", [](ShardRunIdentity* run) { run->epsilon *= 2; }},
        {"made for another number of shards", [](ShardRunIdentity* run) { run->shardCount = 2; }},
    };
    for (const Case& c : cases) {
        ShardRunIdentity run = shardRun(3);
        c.change(&run);
        ShardPlan plan;
        expectRefused(readBack(run, &plan), path, c.problem);
    }
}

TEST_F(ShardPlanFiles, AMissingOrDamagedPlanIsRefusedWithOneLine) {
    ASSERT_TRUE(matrix.ok());
    ShardPlan missing;
    expectRefused(readBack(shardRun(3), &missing), path, "cannot open for reading");
    writtenPlan(1);
    const ShardRunIdentity run = shardRun(1);
    expectDamagedFilesRefused(readTextFile(path), path, "plan", "BMSHARD\n", [&] {
        ShardPlan read;
        return readShardPlan(path.c_str(), run, &read);
    });
}

}  // namespace
