#include "quorant/tables.h"

#include <algorithm>

namespace quorant {

RunContext newRunContext(const TopKArguments& args, FILE* out) {
    RunContext run{};
    run.args = args;
    run.out = out;
    run.totalRows = args.pTrans + args.nTrans;
    return run;
}

void allocTopKLists(RunContext& run) {
    run.topkConf = common::zeroedRowTable<double>(run.args.pTrans, run.args.kValue);
    run.topkSupport = common::zeroedRowTable<int32_t>(run.args.pTrans, run.args.kValue);
}

void allocRuleGroupStore(RunContext& run) {
    int32_t capacity = groupStoreCapacity(run);
    run.groupItems = allocRowBlock<int32_t>(capacity, run.frequentItemCount);
    run.groupItemCount = zeroAllocBlock<int32_t>(capacity);
    run.groupRows = allocRowBlock<uint8_t>(capacity, run.totalRows);
    run.groupCount = 0;
    run.topkGroup = common::zeroedRowTable<int32_t>(run.posCount, run.args.kValue);
}

void allocHoldingSets(RunContext& run) {
    run.itemWords = wordsFor(run.frequentItemCount);
    run.rowWords = wordsFor(run.totalRows);
    run.holdingIndex = allocBlock<int32_t>(run.args.numItems);
    std::fill(run.holdingIndex.get(), run.holdingIndex.get() + run.args.numItems, -1);
    run.itemsOfRow = zeroAllocBlock<uint64_t>(static_cast<size_t>(run.totalRows) * run.itemWords);
    run.rowsOfItem =
        zeroAllocBlock<uint64_t>(static_cast<size_t>(run.frequentItemCount) * run.rowWords);
}

SearchContext::SearchContext(RunContext& run)
    : run(&run),
      minSupport(run.args.support),
      rowTally(allocBlock<int32_t>(run.totalRows)),
      chainItems(zeroAllocBlock<uint64_t>(run.itemWords)),
      chainWords{zeroAllocBlock<int32_t>(run.itemWords), zeroAllocBlock<uint64_t>(run.itemWords),
                 0},
      childPositives(zeroAllocBlock<uint64_t>(run.rowWords)),
      cancelled(run.args.monitor != nullptr ? &run.args.monitor->cancelFlag() : nullptr) {}

RowHeaderTable newRowHeaderTable(int32_t capacity, int32_t totalRows) {
    RowHeaderTable table{};
    table.entryCount = capacity;
    table.entries = zeroAllocBlock<RowHeaderEntry>(capacity);
    table.positionOfRow = allocBlock<int32_t>(totalRows);
    std::fill(table.positionOfRow.get(), table.positionOfRow.get() + totalRows, -1);
    return table;
}

TransposedTable newTransposedTable(const int32_t* capacity, int32_t listCount) {
    size_t total = 0;
    for (int32_t f = 0; f < listCount; ++f) total += capacity[f];
    TransposedTable table{allocBlock<int16_t>(total), zeroAllocBlock<int16_t*>(listCount),
                          zeroAllocBlock<int16_t>(listCount)};
    int16_t* next = table.rowIds.get();
    for (int32_t f = 0; f < listCount; ++f) {
        table.rowList[f] = next;
        next += capacity[f];
    }
    return table;
}

}  // namespace quorant
