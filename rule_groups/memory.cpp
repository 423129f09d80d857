#include "rule_groups/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>

#include "rule_groups/bit_sets.h"

namespace rule_groups {

namespace {

// Without memory the run cannot go on, nor unwind in a useful way: the process ends.
// An empty table still gets its own block, so a null pointer always means "not made".
void* checkedBlock(void* block, size_t bytes) {
    if (block == nullptr) {
        std::printf("Error: cannot allocate memory with size %zu!\n", bytes);
        std::exit(-1);
    }
    return block;
}

// A written block keeps its whole size in front of it; from this size on it is mapped.
constexpr size_t mappedBlockMinimum = size_t{1} << 20;
constexpr size_t blockHeader = 16;

void* mapPopulated(size_t bytes) {
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

}  // namespace

void* allocWrittenBlock(size_t bytes) {
    size_t total = bytes + blockHeader;
    void* start = total >= mappedBlockMinimum ? mapPopulated(total) : std::malloc(total);
    *static_cast<size_t*>(checkedBlock(start, bytes)) = total;
    return static_cast<char*>(start) + blockHeader;
}

void freeWrittenBlock(void* block) {
    if (block == nullptr) return;
    char* start = static_cast<char*>(block) - blockHeader;
    size_t total = *reinterpret_cast<size_t*>(start);
    if (total >= mappedBlockMinimum) {
        munmap(start, total);
    } else {
        std::free(start);
    }
}

void* allocOrExit(size_t bytes) { return checkedBlock(std::malloc(bytes == 0 ? 1 : bytes), bytes); }

void* zeroAllocOrExit(size_t bytes) {
    return checkedBlock(std::calloc(bytes == 0 ? 1 : bytes, 1), bytes);
}

void* reallocOrExit(void* block, size_t bytes) {
    return checkedBlock(std::realloc(block, bytes == 0 ? 1 : bytes), bytes);
}

RunContext newRunContext(const TopKArguments& args, FILE* out) {
    RunContext run{};
    static_cast<TopKArguments&>(run) = args;
    run.out = out;
    run.totalRows = args.pTrans + args.nTrans;
    return run;
}

void allocTopKLists(RunContext& run) {
    run.rowTally = allocArray<int32_t>(run.totalRows);
    run.topkConf = allocRows<double>(run.pTrans, run.kValue);
    run.topkSupport = allocRows<int32_t>(run.pTrans, run.kValue);
}

void freeTopKLists(RunContext& run) {
    freeTable(run.rowTally);
    freeRows(run.topkConf, run.pTrans);
    freeRows(run.topkSupport, run.pTrans);
}

void allocRuleGroupStore(RunContext& run) {
    int32_t capacity = groupStoreCapacity(run);
    run.groupItems = allocRowBlock<int32_t>(capacity, run.frequentItemCount);
    run.groupItemCount = zeroArray<int32_t>(capacity);
    run.groupRows = allocRowBlock<uint8_t>(capacity, run.totalRows);
    run.groupCount = 0;
    run.topkGroup = allocRows<int32_t>(run.posCount, run.kValue);
}

void freeRuleGroupStore(RunContext& run) {
    freeTable(run.groupItems);
    freeTable(run.groupRows);
    freeTable(run.groupItemCount);
    freeRows(run.topkGroup, run.posCount);
}

void allocHoldingSets(RunContext& run) {
    run.itemWords = wordsFor(run.frequentItemCount);
    run.rowWords = wordsFor(run.totalRows);
    run.holdingIndex = allocArray<int32_t>(run.numItems);
    std::fill(run.holdingIndex, run.holdingIndex + run.numItems, -1);
    run.itemsOfRow = zeroArray<uint64_t>(static_cast<size_t>(run.totalRows) * run.itemWords);
    run.rowsOfItem = zeroArray<uint64_t>(static_cast<size_t>(run.frequentItemCount) * run.rowWords);
    run.chainItems = zeroArray<uint64_t>(run.itemWords);
    run.chainWords =
        SparseWords{zeroArray<int32_t>(run.itemWords), zeroArray<uint64_t>(run.itemWords), 0};
    run.childPositives = zeroArray<uint64_t>(run.rowWords);
}

void freeHoldingSets(RunContext& run) {
    freeTable(run.holdingIndex);
    freeTable(run.itemsOfRow);
    freeTable(run.rowsOfItem);
    freeTable(run.chainItems);
    freeTable(run.chainWords.index);
    freeTable(run.chainWords.bits);
    freeTable(run.childPositives);
}

void releaseRunTables(RunContext& run) {
    freeHoldingSets(run);
    freeRuleGroupStore(run);
    freeTopKLists(run);
    freeTable(run.frequentIndex);
    freeTable(run.rowLineIndex);
    freeTable(run.setAsideRows);
}

RowHeaderTable* newRowHeaderTable(int32_t capacity, int32_t totalRows) {
    auto* table = allocArray<RowHeaderTable>(1);
    table->entryCount = capacity;
    table->entries = zeroArray<RowHeaderEntry>(capacity);
    table->positionOfRow = allocArray<int32_t>(totalRows);
    for (int32_t r = 0; r < totalRows; ++r) table->positionOfRow[r] = -1;
    table->posSupport = 0;
    table->negSupport = 0;
    table->posEntryCount = 0;
    return table;
}

void freeRowHeaderTable(RowHeaderTable* table) {
    if (table == nullptr) return;
    std::free(table->positionOfRow);
    std::free(table->entries);
    std::free(table);
}

}  // namespace rule_groups
