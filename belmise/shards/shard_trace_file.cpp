/*
 * Writes and reads the two binary file kinds of a sharded search: per-shard traces of the nodes
 * each task found, and one plan dealing the tasks among the shards. Both kinds open with an
 * eight-byte magic, a version and the run's identity, and end with a 64-bit FNV-1a hash of every
 * byte before it. Writers go through StagedShardFile, which hashes as it writes and renames a
 * finished part file into place. Readers go through ShardFileReader, which hashes as it reads and
 * checks counts against the file's length and offsets against the run before keeping anything. A
 * trace is read whole once to check it and list its task blocks by offset; loadTracedTask later
 * seeks back to one block and reads it again.
 */
#include "belmise/shards/shard_trace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "belmise/call_error.h"
#include "belmise/memory.h"

namespace belmise {

namespace {

// readHeader accepts only this exact value and answers versionNotRead for any other.
constexpr uint32_t shardTraceVersion = 1;
constexpr uint32_t shardPlanVersion = 1;

// What tells a trace and a plan apart: the first bytes, the version, and what a reader says
// of a file that is not one, or of another version.
struct ShardFileKind {
    char magic[8];
    uint32_t version;
    const char* notThisKind;
    const char* versionNotRead;
};

const ShardFileKind traceKind{{'B', 'M', 'S', 'H', 'A', 'R', 'D', '\n'},
                              shardTraceVersion,
                              "not a shard trace",
                              "trace format version not read by this build"};
const ShardFileKind planKind{{'B', 'M', 'S', 'P', 'L', 'A', 'N', '\n'},
                             shardPlanVersion,
                             "not a shard plan",
                             "plan format version not read by this build"};
// Passed to reserveBlock when a task block's tables cannot be allocated.
constexpr common::OutOfMemory traceMessage{"Error in mallocing", 1};
// The one-byte tag that opens each block of a trace: a task block, or the end block that carries
// the trailer. Any other value reads as an unknown block.
enum BlockKind : uint8_t { taskBlock = 1, endBlock = 2 };

constexpr uint64_t fnvOffset = 0xcbf29ce484222325ULL;
constexpr uint64_t fnvPrime = 0x100000001b3ULL;

// FNV-1a over size bytes, continuing from hash, so a file can be hashed in pieces. Started from
// fnvOffset, the pieces give the same value as one pass over all of them.
uint64_t hashBytes(uint64_t hash, const void* bytes, size_t size) {
    const unsigned char* at = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ at[i]) * fnvPrime;
    return hash;
}

// On disk a record is three 32-bit words: chain and member offsets, then the end of its
// subtree with the extended flag in the top bit.
struct StoredRecord {
    // Example: subtreeEnd 5 with extended set is stored as 0x80000005. The reader masks the low 31
    // bits back out and shifts the top bit down.
    uint32_t chainAt, membersAt, subtreeEndAndExtended;
};

// Reads a trace or a plan front to back, hashing what it reads; a short read marks it
// truncated.
class ShardFileReader {
public:
    // When fstat fails the length is taken as 0, so any later holds check of a positive size marks
    // the file truncated.
    explicit ShardFileReader(FILE* in) : in_(in) {
        struct stat status;
        fileBytes_ = fstat(fileno(in), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    }
    template <typename T>
    bool read(T* value) {
        return readBytes(value, sizeof(T));
    }
    // Once truncated, every later read fails without touching the stream, so a chain of reads
    // joined by && stops at the first short one. Only bytes fully read go into the hash.
    bool readBytes(void* bytes, size_t size) {
        if (truncated || std::fread(bytes, 1, size, in_) != size) {
            truncated = true;
            return false;
        }
        hash = hashBytes(hash, bytes, size);
        return true;
    }
    // Consumes one character. It is used only after the checksum, where any further byte means the
    // file runs on past its end.
    bool atEnd() { return std::fgetc(in_) == EOF; }
    // Whether the file holds size more bytes; one that does not is truncated.
    bool holds(uint64_t size) {
        // The sum is taken in 64 bits against the length fstat gave, so a damaged count cannot
        // wrap it. A failing ftell also counts as truncated.
        long at = std::ftell(in_);
        truncated = truncated || at < 0 || static_cast<uint64_t>(at) + size > fileBytes_;
        return !truncated;
    }

    // Running hash of every byte read so far. A caller takes it before reading the stored
    // checksum, because the checksum is not part of its own hash.
    uint64_t hash = fnvOffset;
    bool truncated = false;

private:
    FILE* in_;
    uint64_t fileBytes_;
};

// Reads the identity in the order StagedShardFile::open writes it, after the version. The path
// length is capped below 65536 before the string is sized, so a damaged length cannot ask for a
// huge allocation. The three counters are read as unsigned and cast, so range checks on them are
// left to the caller.
bool readIdentity(ShardFileReader& in, ShardRunIdentity* run) {
    uint32_t index, count, level, pathLength;
    bool read = in.read(&index) && in.read(&count) && in.read(&level) && in.read(&run->taskCount) &&
                in.read(&run->data.bytes) && in.read(&run->data.hash) && in.read(&run->numGenes) &&
                in.read(&run->numConditions) && in.read(&run->MinGene) && in.read(&run->MinC) &&
                in.read(&run->regthreshold) && in.read(&run->epsilon) && in.read(&pathLength) &&
                pathLength < (1u << 16);
    if (!read) return false;
    run->datafile.assign(pathLength, '\0');
    run->shardIndex = static_cast<int32_t>(index);
    run->shardCount = static_cast<int32_t>(count);
    run->taskLevel = static_cast<int32_t>(level);
    return in.readBytes(&run->datafile[0], pathLength);
}

// The magic, the version and the run's identity that open both kinds of file; answers what
// is wrong with them, or nullptr.
const char* readHeader(ShardFileReader& in, const ShardFileKind& kind, ShardRunIdentity* run) {
    // A short read of the magic is reported as the wrong kind, not as truncated.
    char magic[sizeof kind.magic];
    uint32_t version = 0;
    if (!in.readBytes(magic, sizeof magic) || std::memcmp(magic, kind.magic, sizeof magic) != 0)
        return kind.notThisKind;
    if (!in.read(&version)) return "truncated";
    if (version != kind.version) return kind.versionNotRead;
    return readIdentity(in, run) ? nullptr : "truncated";
}

// Tasks at the root, or below a chain shorter than MINC, so that no node above them is a
// cluster.
bool taskLevelFits(const ShardRunIdentity& run) {
    // Example: with MinC 3, the levels 0, 1 and 2 fit; 3 and any negative level do not.
    return run.taskLevel == 0 || (run.taskLevel > 0 && run.taskLevel < run.MinC);
}

// Every offset, count, gene and condition a replay will follow lies inside the block.
bool chainFits(const SearchTrace& trace, size_t at, int32_t numConditions) {
    // A chain is its length at chainAt followed by that many condition numbers. The length must
    // lie from 1 to numConditions, and the whole chain must end inside the pool. Conditions lie
    // from 0 to numConditions - 1, which int16 holds because readTraceFile caps numConditions at
    // 32767.
    if (at >= trace.chainPoolSize) return false;
    const int16_t* chain = trace.chainPool.get() + at;
    if (chain[0] < 1 || chain[0] > numConditions || at + chain[0] + 1 > trace.chainPoolSize)
        return false;
    for (int32_t i = 1; i <= chain[0]; ++i)
        if (chain[i] < 0 || chain[i] >= numConditions) return false;
    return true;
}

bool memberListFits(const SearchTrace& trace, size_t at, int32_t numGenes, size_t* end) {
    if (at >= trace.memberPoolSize) return false;
    const int32_t* members = trace.memberPool.get() + at;
    // The count is compared with the entries left after it, so at + count + 1 never passes the
    // pool. With a pool of 10 and at 6, counts up to 3 pass, using entries 6 to 9. end is set only
    // when the list fits.
    if (members[0] < 0 || static_cast<size_t>(members[0]) >= trace.memberPoolSize - at)
        return false;
    for (int32_t i = 1; i <= members[0]; ++i)
        if (members[i] < 0 || members[i] >= numGenes) return false;
    *end = at + members[0] + 1;
    return true;
}

bool recordsFit(const SearchTrace& trace, const ShardRunIdentity& run) {
    // Each record must end its subtree after itself and no later than the last record. Its members
    // are two lists laid back to back from membersAt, the second starting where the first ends.
    for (size_t r = 0; r < trace.recordCount; ++r) {
        const TraceRecord& record = trace.records[r];
        size_t nAt = 0, end = 0;
        if (record.subtreeEnd <= r || record.subtreeEnd > trace.recordCount ||
            !chainFits(trace, record.chainAt, run.numConditions) ||
            !memberListFits(trace, record.membersAt, run.numGenes, &nAt) ||
            !memberListFits(trace, nAt, run.numGenes, &end))
            return false;
    }
    return true;
}

// Reads a task block's body into an empty trace; answers false on a short read, a block
// longer than the rest of the file (a damaged count claims up to gigabytes) or a block whose
// nodes do not fit.
bool readTaskBody(ShardFileReader& in, const ShardRunIdentity& run, SearchTrace* trace) {
    // Nothing is allocated until holds has checked that the three tables fit in what is left of
    // the file, at 12, 2 and 4 bytes an entry. Example: 10 records, 20 chain entries and 30
    // members need 120 + 40 + 120 = 280 bytes.
    uint32_t records, chains, members;
    if (!in.read(&records) || !in.read(&chains) || !in.read(&members) ||
        !in.holds(sizeof(StoredRecord) * uint64_t{records} + sizeof(int16_t) * uint64_t{chains} +
                  sizeof(int32_t) * uint64_t{members}))
        return false;
    // The trace must be empty here. recordCount and the pool sizes are set only after every record
    // has been read.
    reserveBlock(trace->records, &trace->recordsAllocated, records, traceMessage);
    reserveBlock(trace->chainPool, &trace->chainPoolAllocated, chains, traceMessage);
    reserveBlock(trace->memberPool, &trace->memberPoolAllocated, members, traceMessage);
    for (uint32_t r = 0; r < records; ++r) {
        StoredRecord stored;
        if (!in.read(&stored)) return false;
        // Splits the packed word back into the subtree end and the extended flag.
        trace->records[r] = TraceRecord{stored.chainAt, stored.membersAt,
                                        stored.subtreeEndAndExtended & 0x7fffffffu,
                                        stored.subtreeEndAndExtended >> 31};
    }
    trace->recordCount = records;
    trace->chainPoolSize = chains;
    trace->memberPoolSize = members;
    // The pools are checked against the run only after both are read, since a record may point
    // anywhere in either.
    return in.readBytes(trace->chainPool.get(), sizeof(int16_t) * chains) &&
           in.readBytes(trace->memberPool.get(), sizeof(int32_t) * members) &&
           recordsFit(*trace, run);
}

// Threads write their tasks as they finish them; the merge takes them in task order.
bool sortTasks(std::vector<TracedTask>* tasks) {
    // Sorts by task number and answers false when any two blocks carry the same task.
    std::sort(tasks->begin(), tasks->end(),
              [](const TracedTask& a, const TracedTask& b) { return a.task < b.task; });
    return std::adjacent_find(tasks->begin(), tasks->end(),
                              [](const TracedTask& a, const TracedTask& b) {
                                  return a.task == b.task;
                              }) == tasks->end();
}

const char* readBlocks(ShardFileReader& in, FILE* file, ShardTraceFile* trace) {
    uint64_t blockCount = 0;
    for (;;) {
        // The offset is taken before the kind byte, so loadTracedTask can seek from the block's
        // start past its fixed 17-byte prefix.
        long offset = std::ftell(file);
        uint8_t kind;
        if (!in.read(&kind)) return "truncated";
        if (kind == endBlock) break;
        TracedTask task{0, offset, 0};
        // A byte that is neither tag is damage. A short read after a known tag is truncation; the
        // reader's flag tells the two apart.
        if (kind != taskBlock || !in.read(&task.task) || !in.read(&task.seconds))
            return in.truncated ? "truncated" : "damaged: unknown block";
        // The nodes are read and checked here only to validate the block, then dropped. The merge
        // reloads them by offset.
        SearchTrace nodes;
        if (!readTaskBody(in, trace->run, &nodes)) return in.truncated ? "truncated" : "damaged: a node out of range";
        if (task.task >= trace->run.taskCount) return "damaged: a task out of range";
        trace->tasks.push_back(task);
        ++blockCount;
    }
    uint64_t recordedBlocks = 0;
    if (!in.read(&recordedBlocks) || !in.read(&trace->stoppedAtTask) ||
        !in.read(&trace->searchSeconds))
        return "truncated";
    // The hash is taken before the stored checksum is read, matching StagedShardFile::finish,
    // which writes the hash of every byte before the checksum. The trailer's block count must also
    // equal the blocks counted here.
    uint64_t computed = in.hash, recorded = 0;
    if (!in.read(&recorded)) return "truncated";
    if (recorded != computed || recordedBlocks != blockCount) return "damaged: checksum differs";
    // A single extra byte after the checksum rejects the file.
    if (!in.atEnd()) return "damaged: bytes after its end";
    return sortTasks(&trace->tasks) ? nullptr : "damaged: a task traced twice";
}

const char* readTraceFile(FILE* file, ShardTraceFile* trace) {
    ShardFileReader in(file);
    if (const char* problem = readHeader(in, traceKind, &trace->run)) return problem;
    const ShardRunIdentity& run = trace->run;
    // Traces carry shard indexes from 1 to shardCount. Plans use index 0 and are read by
    // readPlanFile instead.
    if (run.shardCount < 1 || run.shardIndex < 1 || run.shardIndex > run.shardCount ||
        run.numGenes < 1 || run.numConditions < 1 || run.numConditions > 32767 ||
        !taskLevelFits(run))
        return "damaged: header out of range";
    return readBlocks(in, file, trace);
}

}  // namespace

bool identifyDataFile(const char* path, DataIdentity* identity) {
    // Hashes the whole file in 64 KiB pieces with the same FNV-1a as the shard files, counting its
    // bytes. Answers false when the file cannot be opened or a read fails; in the second case
    // identity is left partly filled.
    FileOwner in = common::openFile(path, "rb");
    if (!in) return false;
    *identity = DataIdentity{0, fnvOffset};
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        identity->hash = hashBytes(identity->hash, buffer, got);
        identity->bytes += got;
    }
    return !std::ferror(in.get());
}

bool sameData(const ShardRunIdentity& a, const ShardRunIdentity& b) {
    // The path is compared as text, so the same data reached by another path counts as other data.
    return a.datafile == b.datafile && a.data.bytes == b.data.bytes && a.data.hash == b.data.hash;
}

bool sameParameters(const ShardRunIdentity& a, const ShardRunIdentity& b) {
    // The decimals are compared exactly, as stored, with no tolerance.
    return a.numGenes == b.numGenes && a.numConditions == b.numConditions &&
           a.MinGene == b.MinGene && a.MinC == b.MinC && a.regthreshold == b.regthreshold &&
           a.epsilon == b.epsilon && a.taskLevel == b.taskLevel && a.taskCount == b.taskCount;
}

// A trace or plan written beside its final name, its header first, and renamed into place
// when finished, so that a writer that fails or stops leaves nothing behind, nor half of a
// file.
class StagedShardFile {
public:
    StagedShardFile() = default;
    StagedShardFile(const StagedShardFile&) = delete;
    StagedShardFile& operator=(const StagedShardFile&) = delete;
    ~StagedShardFile();

    // Prints an error line naming the file when it cannot be written.
    bool open(const char* path, const char* magic, uint32_t version, const ShardRunIdentity& run);
    void write(const void* bytes, size_t size);
    // Appends the hash of every byte before it and renames the file into place; prints an
    // error line naming the file when it cannot.
    bool finish();

private:
    std::string path_, partPath_;
    FileOwner out_;
    uint64_t hash_ = 0;
    bool failed_ = false;
};

// If out_ still holds the stream, the file was not finished: it is closed and the part file is
// removed.
StagedShardFile::~StagedShardFile() {
    if (out_) {
        out_.reset();
        std::remove(partPath_.c_str());
    }
}

void StagedShardFile::write(const void* bytes, size_t size) {
    // A failed write is remembered in failed_ for finish to report, and the hash is still updated.
    // A zero size skips fwrite.
    if (size != 0 && std::fwrite(bytes, 1, size, out_.get()) != size) failed_ = true;
    hash_ = hashBytes(hash_, bytes, size);
}

bool StagedShardFile::open(const char* path, const char* magic, uint32_t version,
                           const ShardRunIdentity& run) {
    path_ = path;
    // The process id in the part name keeps two processes that write the same final path from
    // sharing one part file.
    partPath_ = path_ + ".part" + std::to_string(getpid());
    out_ = common::openFile(partPath_.c_str(), "wb");
    if (!out_) {
        callError.print(stdout, "Error: %s: cannot open for writing\n", path);
        return false;
    }
    // The hash restarts here, so the checksum covers the magic and everything after it, as the
    // reader's hash does.
    hash_ = fnvOffset;
    // The field order must match readHeader and readIdentity: version, shard index, shard count,
    // task level, task count, data length and hash, the four sizes, the two decimals, then the
    // path length and the path.
    uint32_t header[] = {version, static_cast<uint32_t>(run.shardIndex),
                         static_cast<uint32_t>(run.shardCount),
                         static_cast<uint32_t>(run.taskLevel)};
    int32_t sizes[] = {run.numGenes, run.numConditions, run.MinGene, run.MinC};
    double decimals[] = {run.regthreshold, run.epsilon};
    uint32_t pathLength = static_cast<uint32_t>(run.datafile.size());
    write(magic, sizeof ShardFileKind::magic);
    write(header, sizeof header);
    write(&run.taskCount, sizeof run.taskCount);
    write(&run.data.bytes, sizeof run.data.bytes);
    write(&run.data.hash, sizeof run.data.hash);
    write(sizes, sizeof sizes);
    write(decimals, sizeof decimals);
    write(&pathLength, sizeof pathLength);
    write(run.datafile.data(), pathLength);
    return true;
}

bool StagedShardFile::finish() {
    // The checksum is the hash before it is written. write then adds it to hash_, which nothing
    // reads again.
    uint64_t checksum = hash_;
    write(&checksum, sizeof checksum);
    bool closed = common::closeFile(out_);
    // An earlier write failure, a failed close or a failed rename removes the part file and prints
    // one error line. The final path is touched only by the rename.
    if (failed_ || !closed || std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        std::remove(partPath_.c_str());
        callError.print(stdout, "Error: %s: cannot write\n", path_.c_str());
        return false;
    }
    return true;
}

ShardTraceWriter::ShardTraceWriter() : file_(std::make_unique<StagedShardFile>()) {}

ShardTraceWriter::~ShardTraceWriter() = default;

bool ShardTraceWriter::open(const char* path, const ShardRunIdentity& run) {
    return file_->open(path, traceKind.magic, traceKind.version, run);
}

void ShardTraceWriter::writeTask(uint64_t task, const SearchTrace& trace, double seconds) {
    uint8_t kind = taskBlock;
    // Counts are cut to 32 bits, the width readTaskBody reads them at.
    uint32_t counts[] = {static_cast<uint32_t>(trace.recordCount),
                         static_cast<uint32_t>(trace.chainPoolSize),
                         static_cast<uint32_t>(trace.memberPoolSize)};
    // Block layout: kind, task, seconds, the three counts, the packed records, the chain pool,
    // then the member pool. loadTracedTask relies on the first three taking 17 bytes.
    file_->write(&kind, sizeof kind);
    file_->write(&task, sizeof task);
    file_->write(&seconds, sizeof seconds);
    file_->write(counts, sizeof counts);
    for (size_t r = 0; r < trace.recordCount; ++r) {
        const TraceRecord& record = trace.records[r];
        StoredRecord stored{record.chainAt, record.membersAt,
                            record.subtreeEnd | (static_cast<uint32_t>(record.extended) << 31)};
        file_->write(&stored, sizeof stored);
    }
    file_->write(trace.chainPool.get(), sizeof(int16_t) * trace.chainPoolSize);
    file_->write(trace.memberPool.get(), sizeof(int32_t) * trace.memberPoolSize);
    // Counted for the trailer, where readBlocks compares it with the blocks it found.
    ++taskCount_;
}

bool ShardTraceWriter::finish(uint64_t stoppedAtTask, double searchSeconds) {
    uint8_t kind = endBlock;
    // The end tag, block count, stop task and seconds follow in the order readBlocks reads them;
    // the checksum and rename come from finish.
    file_->write(&kind, sizeof kind);
    file_->write(&taskCount_, sizeof taskCount_);
    file_->write(&stoppedAtTask, sizeof stoppedAtTask);
    file_->write(&searchSeconds, sizeof searchSeconds);
    return file_->finish();
}

bool readShardTrace(const char* path, ShardTraceFile* trace) {
    FileOwner in = common::openFile(path, "rb");
    if (!in) {
        callError.print(stdout, "Error: %s: cannot open for reading\n", path);
        return false;
    }
    // The stream is moved into the trace even when reading failed. On success, the merge uses it
    // for loadTracedTask.
    trace->path = path;
    const char* problem = readTraceFile(in.get(), trace);
    trace->file = std::move(in);
    if (problem != nullptr) callError.print(stdout, "Error: %s: %s\n", path, problem);
    return problem == nullptr;
}

bool loadTracedTask(const ShardTraceFile& file, const TracedTask& task, SearchTrace* into) {
    // Skips the kind byte, task number and seconds that open every task block, landing on the
    // three counts.
    size_t headerBytes = sizeof(uint8_t) + sizeof(uint64_t) + sizeof(double);
    if (std::fseek(file.file.get(), task.offset + static_cast<long>(headerBytes), SEEK_SET) != 0)
        return false;
    // A fresh reader whose hash is not checked. The block is checked again by holds and
    // recordsFit, as on the first read.
    ShardFileReader reader(file.file.get());
    return readTaskBody(reader, file.run, into);
}

bool writeShardPlan(const char* path, const ShardRunIdentity& run, const ShardPlan& plan) {
    StagedShardFile file;
    if (!file.open(path, planKind.magic, planKind.version, run)) return false;
    // The estimates are written without a count. The reader reads exactly the header's taskCount
    // doubles, so estimatedSize must hold one per task. The run passed must carry shard index 0,
    // the only index readPlanFile accepts.
    file.write(plan.estimatedSize.data(), sizeof(double) * plan.estimatedSize.size());
    uint32_t nodeCount = static_cast<uint32_t>(plan.taskNodes.size());
    file.write(&nodeCount, sizeof nodeCount);
    for (const TaskNode& node : plan.taskNodes) {
        uint64_t firstTask = node.firstTask;
        file.write(&firstTask, sizeof firstTask);
        // The chain is written whole with its length entry, and each member list with its count
        // entry. readTaskNode reads these back as taskLevel + 1 entries and two counted lists.
        file.write(node.chain.data(), sizeof(int16_t) * node.chain.size());
        file.write(node.pMembers.data(), sizeof(int32_t) * node.pMembers.size());
        file.write(node.nMembers.data(), sizeof(int32_t) * node.nMembers.size());
    }
    return file.finish();
}

namespace {

bool readMemberList(ShardFileReader& in, int32_t numGenes, std::vector<int32_t>* members) {
    int32_t count;
    if (!in.read(&count) || count < 0 || count > numGenes) return false;
    // Fills count + 1 entries with count, so element 0 already holds the count and the genes are
    // read over the rest. The count is checked against numGenes before the vector is sized.
    members->assign(static_cast<size_t>(count) + 1, count);
    if (!in.readBytes(members->data() + 1, sizeof(int32_t) * count)) return false;
    return std::all_of(members->begin() + 1, members->end(),
                       [numGenes](int32_t gene) { return gene >= 0 && gene < numGenes; });
}

// A kept node: its chain of the task level, its member lists, its first task after the
// previous node's.
bool readTaskNode(ShardFileReader& in, const ShardRunIdentity& run, const ShardPlan& plan,
                  TaskNode* node) {
    uint64_t firstTask;
    if (!in.read(&firstTask) || firstTask >= run.taskCount) return false;
    // The first node must start at task 0, and each later node strictly after the previous node's
    // first task.
    if (plan.taskNodes.empty() ? firstTask != 0 : firstTask <= plan.taskNodes.back().firstTask)
        return false;
    node->firstTask = firstTask;
    node->chain.assign(static_cast<size_t>(run.taskLevel) + 1, 0);
    if (!in.readBytes(node->chain.data(), sizeof(int16_t) * node->chain.size()) ||
        node->chain[0] != run.taskLevel)
        return false;
    for (size_t i = 1; i < node->chain.size(); ++i)
        if (node->chain[i] < 0 || node->chain[i] >= run.numConditions) return false;
    return readMemberList(in, run.numGenes, &node->pMembers) &&
           readMemberList(in, run.numGenes, &node->nMembers);
}

const char* readPlanBody(ShardFileReader& in, const ShardRunIdentity& run, ShardPlan* plan) {
    // Every plan read back is marked as sampled from its first levels, whatever estimate made it.
    plan->estimate = TaskEstimate::firstLevelsSampled;
    plan->taskLevel = run.taskLevel;
    for (uint64_t t = 0; t < run.taskCount; ++t) {
        double size;
        if (!in.read(&size)) return "truncated";
        // Written as a negation so that NaN, which fails both comparisons, is rejected too.
        if (!(size >= 0 && size <= 1e300)) return "damaged: a task size out of range";
        plan->estimatedSize.push_back(size);
    }
    uint32_t nodeCount;
    if (!in.read(&nodeCount)) return "truncated";
    // Nodes are allowed only when the task level is 0 or 1, and there can be no more than
    // numConditions of them.
    if (nodeCount > static_cast<uint32_t>(run.numConditions) ||
        (nodeCount > 0 && run.taskLevel > 1))
        return "damaged: a node out of range";
    for (uint32_t n = 0; n < nodeCount; ++n) {
        TaskNode node;
        if (!readTaskNode(in, run, *plan, &node))
            return in.truncated ? "truncated" : "damaged: a node out of range";
        plan->taskNodes.push_back(std::move(node));
    }
    // As in readBlocks, the hash is taken before the stored checksum is read.
    uint64_t computed = in.hash, recorded = 0;
    if (!in.read(&recorded)) return "truncated";
    if (recorded != computed) return "damaged: checksum differs";
    return in.atEnd() ? nullptr : "damaged: bytes after its end";
}

const char* readPlanFile(FILE* file, const ShardRunIdentity& run, ShardPlan* plan) {
    ShardFileReader in(file);
    ShardRunIdentity planned;
    if (const char* problem = readHeader(in, planKind, &planned)) return problem;
    if (!sameData(planned, run)) return "made from another data file";
    ShardRunIdentity asRun = run;  // with the plan's tasks, which the run does not know yet
    asRun.taskLevel = planned.taskLevel;
    asRun.taskCount = planned.taskCount;
    // Because asRun takes the plan's task level and count, sameParameters compares only the
    // arguments the run was given.
    if (!sameParameters(planned, asRun)) return "made with other parameters";
    // A plan is written with shard index 0, and its shard count must match this run's.
    if (planned.shardCount != run.shardCount || planned.shardIndex != 0)
        return "made for another number of shards";
    // The cap of 2^40 tasks bounds the estimate loop in readPlanBody before any estimate is read.
    if (!taskLevelFits(asRun) || asRun.taskCount > (uint64_t{1} << 40))
        return "damaged: header out of range";
    return readPlanBody(in, asRun, plan);
}

}  // namespace

bool readShardPlan(const char* path, const ShardRunIdentity& run, ShardPlan* plan) {
    FileOwner in = common::openFile(path, "rb");
    const char* problem = !in ? "cannot open for reading" : nullptr;
    // Only a plan that opened and read cleanly is dealt among shardCount shards. On a problem, one
    // line is printed and plan is left as far as it was filled.
    if (problem == nullptr) problem = readPlanFile(in.get(), run, plan);
    if (problem != nullptr) {
        callError.print(stdout, "Error: %s: %s\n", path, problem);
        return false;
    }
    dealTasks(plan, run.shardCount);
    return true;
}

}  // namespace belmise
