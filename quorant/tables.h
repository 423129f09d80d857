// The records of one rule group mining run: the row prefix tree and its header tables, the
// lowest bar of the search, the loaded rows and their holding sets, the results and the files
// they go to, the search context; and the functions that make them. Each record owns its
// tables: they go when it goes.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/allocation.h"
#include "miners/call_monitor.h"
#include "miners/quorant.h"
#include "quorant/bit_sets.h"
#include "quorant/memory.h"

namespace quorant {

// A node of the row prefix tree: one row of the transposed table's row-id lists.
struct RowTreeNode {
    int16_t rowId;
    int16_t itemCount;  // entries of items in use; equals count once loading is done
    int32_t count;      // items whose row list begins with the path down to this node
    RowTreeNode* nextSibling;  // siblings stand in ascending position of their rows
    RowTreeNode* firstChild;
    RowTreeNode* nodeLink;  // next node of a header entry's chain
    int32_t* items;         // item values passing through this node, ascending
};

struct RowHeaderEntry {
    int32_t rowId;
    int32_t itemCount;
    RowTreeNode* nodeChain;
};

struct RowHeaderTable {
    int32_t entryCount;
    Block<RowHeaderEntry> entries;
    Block<int32_t> positionOfRow;  // totalRows entries, -1 for rows not in the table
    int32_t posSupport;            // positive rows holding the whole item set without being entries
    int32_t negSupport;
    int32_t posEntryCount;  // positive entries; they come first
};

// The nodes stand in one block in depth-first order, children by ascending position, so a
// walk down the tree reads memory forward; their item lists share one block in that order.
struct RowPrefixTree {
    int32_t rootCount;
    const RowHeaderTable* header;  // not owned
    Block<RowTreeNode*> roots;     // indexed by position in header
    WrittenBlock<RowTreeNode> nodes;
    int32_t nodeCount;
    WrittenBlock<int32_t> itemBlock;
};

// For every frequent item, by frequent index: the kept rows that hold it, as ascending row
// ids. The lists stand one after another in one block.
struct TransposedTable {
    Block<int16_t> rowIds;
    Block<int16_t*> rowList;  // where each list starts in rowIds
    Block<int16_t> rowListLength;
};

// The lowest bar among the rows a rule group covers.
struct LowestBar {
    double barConf;
    int32_t barSupport;
    int32_t barSingle;
};

// The rows of a run as the loader numbered them: kept positive rows have the row ids
// 0 .. posCount - 1, kept negative rows pTrans .. pTrans + negCount - 1.
struct LoadedRows {
    int32_t totalRows;  // data rows of the file; row ids and data row indexes stay below it
    int32_t pTrans;
    int32_t posCount;
    int32_t negCount;
    Block<int32_t> rowLineIndex;  // totalRows entries: the data row index of each row id
    Block<int32_t> setAsideRows;  // totalRows entries, setAsideCount in use
    int32_t setAsideCount;
};

// Which kept row holds which frequent item, both ways round, as bit sets: the search counts
// shared items with them instead of walking the tree below a row set.
struct HoldingSets {
    int32_t itemWords;            // words of a set over the frequent items
    int32_t rowWords;             // words of a set over the row ids
    Block<int32_t> holdingIndex;  // numItems entries: an item's number in the holding sets
    Block<uint64_t> itemsOfRow;   // totalRows sets of itemWords, by row id
    Block<uint64_t> rowsOfItem;   // frequentItemCount sets of rowWords, by holding index
};

// What a run finds: the top-k lists of the positive rows and the rule group store their
// slots refer to. Seeding fills them, the search improves them, the writer reads them.
struct TopKResults {
    int32_t kValue;
    int32_t posCount;   // rows with a list
    int32_t totalRows;  // bytes of a group's rows
    // Top-k lists: slot s of positive row r is entry s of each row array.
    common::RowTable<double> topkConf;      // pTrans rows of kValue
    common::RowTable<int32_t> topkSupport;  // pTrans rows of kValue
    common::RowTable<int32_t> topkGroup;    // posCount rows of kValue
    // Rule group store, capacity kValue * posCount + 1; each table of rows is one block.
    // Entries that are never written read as no items, item count 0 and no rows.
    Block<int32_t*> groupItems;  // frequentItemCount items per entry
    Block<int32_t> groupItemCount;
    Block<uint8_t*> groupRows;  // totalRows bytes per entry
    int32_t groupCount;
};

// The two files a run appends its results to, lent by the run, which opens and closes them,
// and the class its rules conclude.
struct ResultFiles {
    FILE* status;
    FILE* rules;
    int32_t classlabel;
};

// What the search works on: the rows and their holding sets, which it reads, and the
// results, which it improves, borrowed for its lifetime; the support a group needs, which
// rises as the search goes; and its own scratch tables, released when it goes.
struct SearchContext {
    SearchContext(const LoadedRows& rows, const HoldingSets& holdings, TopKResults& results,
                  const miners::RuleGroupArguments& args, FILE* out);
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;

    const LoadedRows* rows;
    const HoldingSets* holdings;
    TopKResults* results;
    // The least support a group needs, the call's support at first; it rises once every list
    // is full of groups of confidence 1.
    int32_t minSupport;
    Block<int32_t> rowTally;         // totalRows entries: items a row shares with a row set
    Block<uint64_t> chainItems;      // the items of the row set being projected
    SparseWords chainWords;          // the same, by the words that hold any
    Block<uint64_t> childPositives;  // the positive rows of the child being projected
    FILE* out;                       // the call's printed lines
    // The caller's monitor, when it watches the call: its request to stop is read before
    // every entry, and the search reports its progress to it.
    miners::CallMonitor* monitor;
};

constexpr int32_t lineBufferSize = 200000;
constexpr int32_t minRuleItems = 2;

// Capacity of the rule group store.
inline int32_t groupStoreCapacity(const TopKResults& results) {
    return results.kValue * results.posCount + 1;
}

inline bool isPositiveRow(const LoadedRows& rows, int32_t row) { return row < rows.posCount; }

// Empty top-k lists for pTrans rows and the rule group store at its full capacity, for the
// kept positive rows of rows; the store's entries have room for itemCount items.
TopKResults newTopKResults(const LoadedRows& rows, int32_t kValue, int32_t itemCount);

// Empty holding sets of the kept rows of rows over itemCount frequent items; item values run
// below numItems.
HoldingSets newHoldingSets(const LoadedRows& rows, int32_t itemCount, int32_t numItems);

// A table of capacity empty entries with every row outside it.
RowHeaderTable newRowHeaderTable(int32_t capacity, int32_t totalRows);

// Room for listCount empty row lists, list f for capacity[f] rows.
TransposedTable newTransposedTable(const int32_t* capacity, int32_t listCount);

}  // namespace quorant
