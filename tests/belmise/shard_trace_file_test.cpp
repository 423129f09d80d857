/*
 * Tests of the shard trace and plan files: each is written, read back and compared field by field,
 * and damaged or mismatched copies must be refused with a single "Error:" line. ShardTraceFiles
 * writes traces built by tracedTask for a 40-gene, 12-condition matrix, while ShardPlanFiles plans
 * a 16-gene matrix and writes the plan as the plan step does. Both fixtures remove what they wrote
 * when the test ends. The merge test combines several traces, checking that they form one run over
 * the unchanged data file.
 */
#include "belmise/shards/shard_trace_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "belmise/shards/shard_plan.h"
#include "belmise/shards/shard_search.h"
#include "tests/belmise/shard_fixture.h"

namespace {

using namespace belmise;

// A task's nodes as a thread traces them: a node it searched below, and one child it did not.
SearchTrace tracedTask(int16_t condition, int32_t gene) {
    // Chains and member lists are count-first: the node is a chain of two conditions with three
    // p-members and one n-member, and the child extends its chain with 7 and keeps two p-members.
    // The gene argument lets a test place a gene outside the matrix.
    SearchTrace trace;
    const int16_t node[] = {2, condition, 5};
    const int16_t child[] = {3, condition, 5, 7};
    const int32_t pMembers[] = {3, 1, gene, 9}, nMembers[] = {1, 2};
    const int32_t childPMembers[] = {2, gene, 9}, noMembers[] = {0};
    // The last argument marks the node searched below (true) and the child that was not (false).
    size_t top = recordNode(&trace, node, pMembers, nMembers, true);
    size_t below = recordNode(&trace, child, childPMembers, noMembers, false);
    // The child's subtree is closed before its parent's, innermost first, as nesting requires.
    closeSubtree(&trace, below);
    closeSubtree(&trace, top);
    return trace;
}

// Compares every record's fields, then the chain and member pools over their used sizes only.
void expectSameNodes(const SearchTrace& read, const SearchTrace& written, uint64_t task) {
    ASSERT_EQ(read.recordCount, written.recordCount) << "task " << task;
    for (size_t r = 0; r < read.recordCount; ++r) {
        const TraceRecord &a = read.records[r], &b = written.records[r];
        EXPECT_EQ(a.chainAt, b.chainAt) << "task " << task << " record " << r;
        EXPECT_EQ(a.membersAt, b.membersAt) << "task " << task << " record " << r;
        EXPECT_EQ(a.subtreeEnd, b.subtreeEnd) << "task " << task << " record " << r;
        EXPECT_EQ(a.extended, b.extended) << "task " << task << " record " << r;
    }
    EXPECT_EQ(std::vector<int16_t>(read.chainPool.get(), read.chainPool.get() + read.chainPoolSize),
              std::vector<int16_t>(written.chainPool.get(),
                                   written.chainPool.get() + written.chainPoolSize))
        << "task " << task;
    EXPECT_EQ(
        std::vector<int32_t>(read.memberPool.get(), read.memberPool.get() + read.memberPoolSize),
        std::vector<int32_t>(written.memberPool.get(),
                             written.memberPool.get() + written.memberPoolSize))
        << "task " << task;
}

struct ShardTraceFiles : ::testing::Test {
    // 40 genes and 12 conditions, with MinGene 3, MinC 3 and epsilon 0.4.
    ShardTraceFiles() : matrix(madeUpMatrix(40, 12), 40, 12, 0.1f, 3, 3, 0.4f) {}
    ~ShardTraceFiles() override {
        // Every trace this fixture wrote is removed, including damaged ones rewritten at the same
        // path.
        for (const std::string& path : written) std::remove(path.c_str());
    }

    // The run of shard `index` of three, whose search has 10 tasks below chains of one.
    ShardRunIdentity shard(int32_t index) const { return shardRunOf(matrix, index, 3, 1, 10); }

    // Writes the tasks in the order given, each traced with its own condition, and answers
    // the file's path.
    std::string writeTrace(const std::string& name, const ShardRunIdentity& run,
                           const std::vector<uint64_t>& tasks, uint64_t stoppedAtTask = noStopTask,
                           int32_t gene = 4) {
        // Each task gets its condition from task % 12, which stays within the 12 conditions, and
        // task / 4.0 seconds; finish records the stop task and 1.5 seconds of search.
        std::string path = scratchPath(name);
        written.push_back(path);
        ShardTraceWriter writer;
        EXPECT_TRUE(writer.open(path.c_str(), run));
        for (uint64_t task : tasks)
            writer.writeTask(task, tracedTask(static_cast<int16_t>(task % 12), gene), task / 4.0);
        EXPECT_TRUE(writer.finish(stoppedAtTask, 1.5));
        return path;
    }

    LoadedMatrix matrix;
    std::vector<std::string> written;
};

TEST_F(ShardTraceFiles, WrittenThenReadGivesTheSameTrace) {
    ASSERT_TRUE(matrix.ok());
    struct Case {
        std::vector<uint64_t> tasks;  // in the order the threads finished them
        uint64_t stoppedAtTask;
    };
    // Tasks out of order, a single task that is also the stop task, and a trace with no tasks.
    const Case cases[] = {{{3, 0, 9}, noStopTask}, {{5}, 5}, {{}, noStopTask}};
    for (const Case& c : cases) {
        std::string path = writeTrace("trace", shard(2), c.tasks, c.stoppedAtTask);
        ShardTraceFile trace;
        ReaderOutcome outcome = outcomeOf([&] { return readShardTrace(path.c_str(), &trace); });
        ASSERT_TRUE(outcome.accepted) << outcome.printed;
        EXPECT_EQ(outcome.printed, "");
        EXPECT_TRUE(sameData(trace.run, shard(2)) && sameParameters(trace.run, shard(2)));
        EXPECT_EQ(trace.run.shardIndex, 2);
        EXPECT_EQ(trace.run.shardCount, 3);
        EXPECT_EQ(trace.stoppedAtTask, c.stoppedAtTask);
        EXPECT_EQ(trace.searchSeconds, 1.5);
        // The reader answers tasks in ascending order whatever order they were written in, so the
        // expectation is sorted.
        std::vector<uint64_t> ascending = c.tasks;
        std::sort(ascending.begin(), ascending.end());
        ASSERT_EQ(trace.tasks.size(), ascending.size());
        for (size_t t = 0; t < ascending.size(); ++t) {
            uint64_t task = ascending[t];
            EXPECT_EQ(trace.tasks[t].task, task);
            EXPECT_EQ(trace.tasks[t].seconds, task / 4.0);
            SearchTrace nodes;
            // Each task's nodes are loaded separately from its entry and must match a freshly
            // built trace for the same task.
            ASSERT_TRUE(loadTracedTask(trace, trace.tasks[t], &nodes)) << "task " << task;
            expectSameNodes(nodes, tracedTask(static_cast<int16_t>(task % 12), 4), task);
        }
    }
}

TEST_F(ShardTraceFiles, AMissingOrDamagedTraceIsRefusedWithOneLine) {
    ASSERT_TRUE(matrix.ok());
    // A task level equal to MinC is refused as a header out of range.
    ShardRunIdentity deepTasks = shard(1);
    deepTasks.taskLevel = deepTasks.MinC;
    // Shard runs declare 10 tasks, so task 10 is past the last one; gene 40 is outside genes 0 to
    // 39; the last path is never written.
    const std::pair<std::string, const char*> refused[] = {
        {writeTrace("outside", shard(1), {2, 10}), "damaged: a task out of range"},
        {writeTrace("twice", shard(1), {2, 2}), "damaged: a task traced twice"},
        {writeTrace("gene", shard(1), {2}, noStopTask, 40), "damaged: a node out of range"},
        {writeTrace("level", deepTasks, {2}), "damaged: header out of range"},
        {scratchPath("missing"), "cannot open for reading"},
    };
    for (const auto& c : refused) {
        ShardTraceFile trace;
        expectRefused(outcomeOf([&] { return readShardTrace(c.first.c_str(), &trace); }),
                      c.first, c.second);
    }
    std::string path = writeTrace("good", shard(1), {2, 7}, 7);
    // The good trace has two tasks and a stop at 7; each damaged copy is built from its bytes,
    // with the plan's magic as the other kind.
    expectDamagedFilesRefused(readTextFile(path), path, "trace", "BMSPLAN\n", [&] {
        ShardTraceFile trace;
        return readShardTrace(path.c_str(), &trace);
    });
}

// The merge takes one trace per shard, all of one run, each task from one shard, over the
// data file the shards read; the first trace that breaks this is named.
TEST_F(ShardTraceFiles, TracesThatDoNotMakeOneRunAreRefusedWithOneLine) {
    ASSERT_TRUE(matrix.ok());
    // Three shards of three whose tasks 0 to 5 do not overlap, so these three together are the one
    // accepted set.
    const std::string t1 = writeTrace("t1", shard(1), {0, 3}),
                      t2 = writeTrace("t2", shard(2), {1, 4}),
                      t3 = writeTrace("t3", shard(3), {2, 5});
    // Each variant changes one field of a shard's identity, and each gets its own trace below.
    ShardRunIdentity otherParameters = shard(3), otherData = shard(3), twoShards = shard(2);
    otherParameters.MinGene += 1;
    otherData.data.hash ^= 1;
    twoShards.shardCount = 2;
    const std::string parameters = writeTrace("parameters", otherParameters, {2}),
                      data = writeTrace("data", otherData, {2}),
                      two = writeTrace("two", twoShards, {2}),
                      again = writeTrace("again", shard(2), {1}),
                      overlap = writeTrace("overlap", shard(3), {3});
    struct Case {
        std::vector<std::string> traces;
        std::string line;
    };
    // The offending trace is named against the first trace, except for a repeated shard, which
    // names the earlier trace holding that shard; two traces where the run declares three are
    // refused naming the first.
    const Case cases[] = {
        {{t1, t2, parameters}, parameters + ": made with other parameters than " + t1},
        {{t1, t2, data}, data + ": made from another data file than " + t1},
        {{t1, two, t3}, two + ": one of another number of shards than " + t1},
        {{t1, t2, again}, again + ": the same shard as " + t2},
        {{t1, t2}, t1 + ": shard 1 of 3, but 2 traces given"},
        {{t1, t2, overlap}, overlap + ": task 3 traced also by " + t1},
    };
    // The path pointers refer to strings owned by the caller's vector, which outlives the merge.
    auto merge = [](const std::vector<std::string>& traces) {
        std::vector<const char*> paths;
        for (const std::string& trace : traces) paths.push_back(trace.c_str());
        ShardMerge merged;
        return outcomeOf([&] {
            return openShardMerge(paths.data(), static_cast<int32_t>(paths.size()), &merged);
        });
    };
    for (const Case& c : cases) {
        ReaderOutcome outcome = merge(c.traces);
        EXPECT_FALSE(outcome.accepted) << c.line;
        EXPECT_EQ(outcome.printed, "Error: " + c.line + "\n");
    }
    // The traces may be given in any order.
    ReaderOutcome whole = merge({t3, t1, t2});
    EXPECT_TRUE(whole.accepted) << whole.printed;
    // Rewriting the data file with one more newline changes it under the traces, so the merge
    // refuses, naming the data file and the first trace.
    writeTextFile(matrix.path(), madeUpMatrix(40, 12) + "\n");
    expectRefused(merge({t1, t2, t3}), matrix.path(),
                  "not the data file the shards read (" + t1 + ")");
}

struct ShardPlanFiles : ::testing::Test {
    // A smaller matrix of 16 genes, with the same thresholds as the trace fixture.
    ShardPlanFiles() : matrix(madeUpMatrix(16, 12), 16, 12, 0.1f, 3, 3, 0.4f) {}
    ~ShardPlanFiles() override { std::remove(path.c_str()); }

    // What a shard knows of its run before it reads the plan: not the tasks.
    ShardRunIdentity shardRun(int32_t shardCount) const {
        // Task level and task count are 0 here, because a shard learns them from the plan itself.
        return shardRunOf(matrix, 1, shardCount, 0, 0);
    }
    // The plan of shardCount shards, written as the plan step writes it.
    ShardPlan writtenPlan(int32_t shardCount) const {
        ShardPlan plan = planShards(matrix.args(), matrix.matrix(), shardCount);
        // The plan file carries shard 0's identity with the plan's own task level and task count.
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
        // With one shard the plan keeps the task nodes below the root's children; with three it
        // cuts deeper and keeps none.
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
        // Task nodes must come back in the same order with the same chain, members and first task.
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
    // A changed hash or a changed path counts as another data file; MinGene or epsilon count as
    // other parameters.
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
    // Read before any plan is written, so the file does not exist yet.
    expectRefused(readBack(shardRun(3), &missing), path, "cannot open for reading");
    writtenPlan(1);
    const ShardRunIdentity run = shardRun(1);
    // The one-shard plan, which also holds task nodes, is the good file; the trace's magic serves
    // as the other kind.
    expectDamagedFilesRefused(readTextFile(path), path, "plan", "BMSHARD\n", [&] {
        ShardPlan read;
        return readShardPlan(path.c_str(), run, &read);
    });
}

}  // namespace
