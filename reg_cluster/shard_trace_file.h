// Shard trace files: what one shard of a search found, task by task, with what identifies
// the run it belongs to. The format is described in docs/shards.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/file_owner.h"
#include "reg_cluster/search_trace.h"

namespace reg_cluster {

constexpr uint32_t shardTraceVersion = 1;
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

// Writes a trace beside its final name and renames it into place when finished, so that
// a shard that fails leaves no trace behind, nor half of one.
class ShardTraceWriter {
public:
    ShardTraceWriter() = default;
    ShardTraceWriter(const ShardTraceWriter&) = delete;
    ShardTraceWriter& operator=(const ShardTraceWriter&) = delete;
    ~ShardTraceWriter();

    // Prints an error line naming the file when it cannot be written.
    bool open(const char* path, const ShardRunIdentity& run);
    void writeTask(uint64_t task, const SearchTrace& trace, double seconds);
    bool finish(uint64_t stoppedAtTask, double searchSeconds);

private:
    void write(const void* bytes, size_t size);

    std::string path_, partPath_;
    FileOwner out_;
    uint64_t hash_ = 0;
    uint64_t taskCount_ = 0;
    bool failed_ = false;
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

}  // namespace reg_cluster
