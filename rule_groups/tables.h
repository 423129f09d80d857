// The records of one rule group mining run: the row prefix tree and its header tables, the
// lowest bar of the search, and the run context that owns every table of a call.
#pragma once

#include <cstdint>
#include <cstdio>

#include "rule_groups/bit_sets.h"

namespace rule_groups {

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
    RowHeaderEntry* entries;
    int32_t* positionOfRow;  // totalRows entries, -1 for rows not in the table
    int32_t posSupport;      // positive rows holding the whole item set without being entries
    int32_t negSupport;
    int32_t posEntryCount;  // positive entries; they come first
};

// The nodes stand in one block in depth-first order, children by ascending position, so a
// walk down the tree reads memory forward; their item lists share one block in that order.
struct RowPrefixTree {
    int32_t rootCount;
    RowHeaderTable* header;  // not owned
    RowTreeNode** roots;     // indexed by position in header
    RowTreeNode* nodes;
    int32_t nodeCount;
    int32_t* itemBlock;
};

// For every frequent item, by frequent index: the kept rows that hold it, as ascending row
// ids.
struct TransposedTable {
    int16_t** rowList;
    int16_t* rowListLength;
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
};

// Everything one call works on. The run creates it, hands it down to the units and releases
// its tables at the end; nothing of it outlives the call. The tables are reached through
// pointers, so a copy shares them: a search on a copy needs its own scratch (rowTally and the
// sets marked for a projection) and its own chain links, which the tree's nodes hold.
struct RunContext {
    TopKArguments args;
    // Search state: the least support a group needs, args.support at first; it rises once
    // every list is full of groups of confidence 1.
    int32_t minSupport;

    // Counts.
    int32_t totalRows;
    int32_t frequentItemCount;
    int32_t posCount;
    int32_t negCount;
    int32_t setAsideCount;
    int32_t groupCount;

    // Per-item and per-row tables.
    int32_t* frequentIndex;  // numItems entries
    int32_t* rowLineIndex;   // totalRows entries
    int32_t* setAsideRows;   // totalRows entries, setAsideCount in use
    int32_t* rowTally;       // totalRows entries of scratch

    // Which kept row holds which frequent item, both ways round, as bit sets: the search
    // counts shared items with them instead of walking the tree below a row set.
    int32_t itemWords;         // words of a set over the frequent items
    int32_t rowWords;          // words of a set over the row ids
    int32_t* holdingIndex;     // numItems entries: an item's number in the holding sets
    uint64_t* itemsOfRow;      // totalRows sets of itemWords, by row id
    uint64_t* rowsOfItem;      // frequentItemCount sets of rowWords, by holding index
    uint64_t* chainItems;      // scratch: the items of the row set being projected
    SparseWords chainWords;    // scratch: the same, by the words that hold any
    uint64_t* childPositives;  // scratch: the positive rows of the child being projected

    // Top-k lists: slot s of positive row r is entry s of each row array.
    double** topkConf;      // pTrans rows of kValue
    int32_t** topkSupport;  // pTrans rows of kValue
    int32_t** topkGroup;    // posCount rows of kValue

    // Rule group store, capacity kValue * posCount + 1.
    int32_t** groupItems;  // frequentItemCount items per entry
    int32_t* groupItemCount;
    uint8_t** groupRows;  // totalRows bytes per entry

    FILE* out;  // the call's printed lines: standard output, or the log of a quiet call
    FILE* statusOut;
    FILE* ruleOut;
};

constexpr int32_t lineBufferSize = 200000;
constexpr int32_t minRuleItems = 2;

// Capacity of the rule group store.
inline int32_t groupStoreCapacity(const RunContext& run) {
    return run.args.kValue * run.posCount + 1;
}

inline bool isPositiveRow(const RunContext& run, int32_t row) { return row < run.posCount; }

}  // namespace rule_groups
