// The records of one rule group mining run: the row prefix tree and its header tables, the
// lowest bar of the search, the run context that owns every table of a call and the search
// context of its search; and the functions that make them. Each record owns its tables:
// they go when it goes.
#pragma once

#include <atomic>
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

// The arguments of one call as the caller passed them, named as the Java method names them.
// Nothing writes them during the run.
struct TopKArguments {
    const char* datafile;
    int32_t classlabel;
    int32_t support;
    int32_t pTrans;
    int32_t nTrans;
    int32_t numItems;
    int32_t kValue;
    const char* ruleFile;
    const char* statusFile;  // "status.tmp" for the host classes' calls
    miners::CallMonitor* monitor = nullptr;  // the caller's, when it watches the call
    // The rows held in memory, read instead of the data file; datafile then only names them.
    const miners::TransactionTable* table = nullptr;
};

// Everything one call works on. The run creates it and hands it down to the units; its
// tables go with it at the end of the call, and nothing of it outlives the call.
struct RunContext {
    TopKArguments args;

    // Counts.
    int32_t totalRows;
    int32_t frequentItemCount;
    int32_t posCount;
    int32_t negCount;
    int32_t setAsideCount;
    int32_t groupCount;

    // Per-item and per-row tables.
    Block<int32_t> frequentIndex;  // numItems entries
    Block<int32_t> rowLineIndex;   // totalRows entries
    Block<int32_t> setAsideRows;   // totalRows entries, setAsideCount in use

    // Which kept row holds which frequent item, both ways round, as bit sets: the search
    // counts shared items with them instead of walking the tree below a row set.
    int32_t itemWords;               // words of a set over the frequent items
    int32_t rowWords;                // words of a set over the row ids
    Block<int32_t> holdingIndex;     // numItems entries: an item's number in the holding sets
    Block<uint64_t> itemsOfRow;      // totalRows sets of itemWords, by row id
    Block<uint64_t> rowsOfItem;      // frequentItemCount sets of rowWords, by holding index

    // Top-k lists: slot s of positive row r is entry s of each row array.
    common::RowTable<double> topkConf;      // pTrans rows of kValue
    common::RowTable<int32_t> topkSupport;  // pTrans rows of kValue
    common::RowTable<int32_t> topkGroup;    // posCount rows of kValue

    // Rule group store, capacity kValue * posCount + 1; each table of rows is one block.
    Block<int32_t*> groupItems;  // frequentItemCount items per entry
    Block<int32_t> groupItemCount;
    Block<uint8_t*> groupRows;  // totalRows bytes per entry

    // Lent by the caller, which opens and closes them.
    FILE* out;  // the call's printed lines: standard output, or the log of a quiet call
    FILE* statusOut;
    FILE* ruleOut;
};

// What the search works on: the run, whose tables it reads and whose top-k lists and rule
// group store it fills (seeding fills them before it, the writer reads them after it, so
// they stay the run's), borrowed for its lifetime; the support a group needs, which rises as
// the search goes; and its own scratch tables, released when it goes.
struct SearchContext {
    explicit SearchContext(RunContext& run);
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;

    RunContext* run;
    // The least support a group needs, args.support at first; it rises once every list is
    // full of groups of confidence 1.
    int32_t minSupport;
    Block<int32_t> rowTally;         // totalRows entries: items a row shares with a row set
    Block<uint64_t> chainItems;      // the items of the row set being projected
    SparseWords chainWords;          // the same, by the words that hold any
    Block<uint64_t> childPositives;  // the positive rows of the child being projected
    // The caller's request to stop, when it watches the call; read before every entry.
    const std::atomic<bool>* cancelled;
};

constexpr int32_t lineBufferSize = 200000;
constexpr int32_t minRuleItems = 2;

// Capacity of the rule group store.
inline int32_t groupStoreCapacity(const RunContext& run) {
    return run.args.kValue * run.posCount + 1;
}

inline bool isPositiveRow(const RunContext& run, int32_t row) { return row < run.posCount; }

// A context for the arguments with every count at 0 and no table made yet.
RunContext newRunContext(const TopKArguments& args, FILE* out);

// The top-k lists of confidence and support.
void allocTopKLists(RunContext& run);

// The rule group store at its full capacity and the group slots of the top-k lists; both
// need posCount, so the loader creates them once the rows are numbered. Entries that are
// never written read as no items, item count 0 and no rows.
void allocRuleGroupStore(RunContext& run);

// The bit sets of who holds what, empty; they need frequentItemCount.
void allocHoldingSets(RunContext& run);

// A table of capacity empty entries with every row outside it.
RowHeaderTable newRowHeaderTable(int32_t capacity, int32_t totalRows);

// Room for listCount empty row lists, list f for capacity[f] rows.
TransposedTable newTransposedTable(const int32_t* capacity, int32_t listCount);

}  // namespace quorant
