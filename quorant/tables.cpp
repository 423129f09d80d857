/*
 * Makes each record of a run in its empty starting state: the top-k results with their rule group
 * store, the holding sets, the search context, the root header table and the transposed table.
 * Each one sizes its tables from the counts it is given, so those counts must be final before the
 * call.
 */
#include "quorant/tables.h"

#include <algorithm>

namespace quorant {

TopKResults newTopKResults(const LoadedRows& rows, int32_t kValue, int32_t itemCount) {
    TopKResults results{};
    results.kValue = kValue;
    results.posCount = rows.posCount;
    results.totalRows = rows.totalRows;
    results.topkConf = common::zeroedRowTable<double>(rows.pTrans, kValue);
    results.topkSupport = common::zeroedRowTable<int32_t>(rows.pTrans, kValue);
    results.topkGroup = common::zeroedRowTable<int32_t>(rows.posCount, kValue);
    // Computed from kValue and posCount, which are set above. For example, k = 3 and 4 positive
    // rows give a store of 13 entries.
    int32_t capacity = groupStoreCapacity(results);
    results.groupItems = allocRowBlock<int32_t>(capacity, itemCount);
    results.groupItemCount = zeroAllocBlock<int32_t>(capacity);
    results.groupRows = allocRowBlock<uint8_t>(capacity, rows.totalRows);
    results.groupCount = 0;
    return results;
}

HoldingSets newHoldingSets(const LoadedRows& rows, int32_t itemCount, int32_t numItems) {
    HoldingSets holdings{};
    holdings.itemWords = wordsFor(itemCount);
    holdings.rowWords = wordsFor(rows.totalRows);
    holdings.holdingIndex = allocBlock<int32_t>(numItems);
    // -1 marks an item with no place in the sets; recordHoldings writes each frequent item's
    // place.
    std::fill(holdings.holdingIndex.get(), holdings.holdingIndex.get() + numItems, -1);
    holdings.itemsOfRow =
        zeroAllocBlock<uint64_t>(static_cast<size_t>(rows.totalRows) * holdings.itemWords);
    holdings.rowsOfItem =
        zeroAllocBlock<uint64_t>(static_cast<size_t>(itemCount) * holdings.rowWords);
    return holdings;
}

SearchContext::SearchContext(const LoadedRows& rows, const HoldingSets& holdings,
                             TopKResults& results, const miners::RuleGroupArguments& args,
                             FILE* out)
    : rows(&rows),
      holdings(&holdings),
      results(&results),
      minSupport(args.support),
      rowTally(allocBlock<int32_t>(rows.totalRows)),
      chainItems(zeroAllocBlock<uint64_t>(holdings.itemWords)),
      chainWords{zeroAllocBlock<int32_t>(holdings.itemWords),
                 zeroAllocBlock<uint64_t>(holdings.itemWords), 0},
      childPositives(zeroAllocBlock<uint64_t>(holdings.rowWords)),
      out(out),
      monitor(args.monitor) {}

RowHeaderTable newRowHeaderTable(int32_t capacity, int32_t totalRows) {
    RowHeaderTable table{};
    // Starts at full capacity; fillRootTable then sets the count of entries it filled.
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
    // The lists are laid end to end. Capacities 3 and 2 give a block of 5, with list 0 at offset 0
    // and list 1 at offset 3; both start empty because rowListLength is zeroed.
    for (int32_t f = 0; f < listCount; ++f) {
        table.rowList[f] = next;
        next += capacity[f];
    }
    return table;
}

}  // namespace quorant
