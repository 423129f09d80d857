// Shard trace files: what one shard of a search found, task by task, with what identifies
// the run it belongs to; and shard plan files: the dealing of a search's tasks, made once
// for all its shards. The formats are described in docs/shards.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/file_owner.h"
#include "belmise/search_trace.h"
#include "belmise/shards/shard_plan.h"

namespace belmise {

constexpr uint64_t noStopTask = UINT64_MAX;

// A data file told apart by its length and a 64-bit FNV-1a hash of its bytes.
struct DataIdentity {
    uint64_t bytes;
    uint64_t hash;
};

bool identifyDataFile(const char* path, DataIdentity* identity);

// The arguments as the shard was given them, and its place among the shards.
struct ShardRunIdentity {
    std::string datafile;
    DataIdentity data;
    int32_t numGenes, numConditions, MinGene, MinC;
    double regthreshold, epsilon;
    int32_t shardIndex, shardCount;  // the index counts from 1
    int32_t taskLevel;
    uint64_t taskCount;  // tasks of the whole search
};

bool sameData(const ShardRunIdentity& a, const ShardRunIdentity& b);
bool sameParameters(const ShardRunIdentity& a, const ShardRunIdentity& b);

using common::FileOwner;

// The file a trace writer fills, renamed into place when finished.
class StagedShardFile;

class ShardTraceWriter {
public:
    ShardTraceWriter();
    ~ShardTraceWriter();
    bool open(const char* path, const ShardRunIdentity& run);
    void writeTask(uint64_t task, const SearchTrace& trace, double seconds);
    bool finish(uint64_t stoppedAtTask, double searchSeconds);

private:
    std::unique_ptr<StagedShardFile> file_;
    uint64_t taskCount_ = 0;
};

struct TracedTask {
    uint64_t task;
    long offset;  // where its block starts in the file
    double seconds;
};

struct ShardTraceFile {
    std::string path;
    FileOwner file;  // kept open for the merge to load the tasks from
    ShardRunIdentity run;
    std::vector<TracedTask> tasks;  // ascending (written as each was finished)
    uint64_t stoppedAtTask;         // the task where the shard's store filled, or noStopTask
    double searchSeconds;
};

// Reads a whole trace and checks it; on a problem prints one line naming the file and
// answers false.
bool readShardTrace(const char* path, ShardTraceFile* trace);

// Loads one task's nodes, checked again, into an empty trace.
bool loadTracedTask(const ShardTraceFile& file, const TracedTask& task, SearchTrace* into);

// Writes the plan of a run's shards (its shard index 0): the task level, every task's
// estimated size and, when the plan keeps them, the nodes the tasks extend.
bool writeShardPlan(const char* path, const ShardRunIdentity& run, const ShardPlan& plan);

// Reads a plan into an empty one, checks it and that it was made for this run (the same
// data file, parameters and shard count; the run's task level and count are not looked at),
// and deals its tasks; on a problem prints one line naming the file and answers false.
bool readShardPlan(const char* path, const ShardRunIdentity& run, ShardPlan* plan);

}  // namespace belmise
