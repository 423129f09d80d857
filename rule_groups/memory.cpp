/*
 * Run allocation. A written block carries a 16-byte header holding its total size, which
 * freeWrittenBlock reads back to choose munmap or free. The run context's tables are made in
 * groups that are made at different stages, each with a free that releases the same tables.
 * newRunContext value-initialises the context, so every table starts absent, and releaseRunTables
 * frees every group.
 */
#include "rule_groups/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>

#include "rule_groups/bit_sets.h"

namespace rule_groups {

namespace {

// A written block keeps its whole size in front of it; from this size on it is mapped.
constexpr size_t mappedBlockMinimum = size_t{1} << 20;
// 16 bytes leave room for the size_t total and keep the caller's address 16-byte aligned whenever
// the start is.
constexpr size_t blockHeader = 16;

void* mapPopulated(size_t bytes) {
    // MAP_POPULATE has Linux fault in every page at mapping time. An anonymous private mapping
    // starts zero-filled.
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

}  // namespace

void* allocWrittenBlock(size_t bytes) {
    // total counts the header, both for the choice between mmap and malloc and for the size
    // stored. For example, bytes = 1 MiB − 16 gives a total of exactly 1 MiB, so the block is
    // mapped.
    size_t total = bytes + blockHeader;
    void* start = total >= mappedBlockMinimum ? mapPopulated(total) : std::malloc(total);
    *static_cast<size_t*>(common::presentOrExit(start, bytes, common::anyTable)) = total;
    return static_cast<char*>(start) + blockHeader;
}

void freeWrittenBlock(void* block) {
    if (block == nullptr) return;
    char* start = static_cast<char*>(block) - blockHeader;
    // Reads back the total written at allocation, so the same 1 MiB test picks munmap or free as
    // picked mmap or malloc. Only blocks from allocWrittenBlock may come here.
    size_t total = *reinterpret_cast<size_t*>(start);
    if (total >= mappedBlockMinimum) {
        munmap(start, total);
    } else {
        std::free(start);
    }
}

RunContext newRunContext(const TopKArguments& args, FILE* out) {
    RunContext run{};
    run.args = args;
    run.minSupport = args.support;
    run.out = out;
    // totalRows counts the rows of both classes, pTrans plus nTrans.
    run.totalRows = args.pTrans + args.nTrans;
    return run;
}

void allocTopKLists(RunContext& run) {
    run.rowTally = allocArray<int32_t>(run.totalRows);
    // pTrans rows of kValue zeroed entries each, for both confidence and support.
    run.topkConf = allocRows<double>(run.args.pTrans, run.args.kValue);
    run.topkSupport = allocRows<int32_t>(run.args.pTrans, run.args.kValue);
}

void freeTopKLists(RunContext& run) {
    freeTable(run.rowTally);
    freeRows(run.topkConf, run.args.pTrans);
    freeRows(run.topkSupport, run.args.pTrans);
}

void allocRuleGroupStore(RunContext& run) {
    int32_t capacity = groupStoreCapacity(run);
    // Item rows are sized by frequentItemCount, so the frequent items must already be counted.
    run.groupItems = allocRowBlock<int32_t>(capacity, run.frequentItemCount);
    run.groupItemCount = zeroAllocArray<int32_t>(capacity);
    run.groupRows = allocRowBlock<uint8_t>(capacity, run.totalRows);
    run.groupCount = 0;
    // topkGroup has posCount rows, not pTrans, and freeRuleGroupStore frees it with the same
    // posCount.
    run.topkGroup = allocRows<int32_t>(run.posCount, run.args.kValue);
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
    run.holdingIndex = allocArray<int32_t>(run.args.numItems);
    // Every one of the numItems entries starts at −1, meaning the item has no holding-set index
    // yet.
    std::fill(run.holdingIndex, run.holdingIndex + run.args.numItems, -1);
    // One bit row of itemWords per row, and below one of rowWords per frequent item. The products
    // are taken in size_t so they do not overflow int32.
    run.itemsOfRow = zeroAllocArray<uint64_t>(static_cast<size_t>(run.totalRows) * run.itemWords);
    run.rowsOfItem =
        zeroAllocArray<uint64_t>(static_cast<size_t>(run.frequentItemCount) * run.rowWords);
    run.chainItems = zeroAllocArray<uint64_t>(run.itemWords);
    run.chainWords = SparseWords{zeroAllocArray<int32_t>(run.itemWords),
                                 zeroAllocArray<uint64_t>(run.itemWords), 0};
    run.childPositives = zeroAllocArray<uint64_t>(run.rowWords);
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
    // These three tables belong to no group and are released on their own here.
    freeTable(run.frequentIndex);
    freeTable(run.rowLineIndex);
    freeTable(run.setAsideRows);
}

RowHeaderTable* newRowHeaderTable(int32_t capacity, int32_t totalRows) {
    auto* table = allocArray<RowHeaderTable>(1);
    table->entryCount = capacity;
    // The entries start zeroed. Every positionOfRow entry is set to −1 so that no row is in the
    // table until it is placed.
    table->entries = zeroAllocArray<RowHeaderEntry>(capacity);
    table->positionOfRow = allocArray<int32_t>(totalRows);
    for (int32_t r = 0; r < totalRows; ++r) table->positionOfRow[r] = -1;
    table->posSupport = 0;
    table->negSupport = 0;
    table->posEntryCount = 0;
    return table;
}

void freeRowHeaderTable(RowHeaderTable* table) {
    if (table == nullptr) return;
    // The parts are freed before the table that holds their pointers.
    std::free(table->positionOfRow);
    std::free(table->entries);
    std::free(table);
}

}  // namespace rule_groups
