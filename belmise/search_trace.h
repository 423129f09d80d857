// The nodes a search met, kept with their chains and member lists in the order met, so that
// another thread can go through them later in that order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "belmise/memory.h"

namespace belmise {

// Offsets and record numbers are 32-bit: a worker's trace is bounded far below that.
struct TraceRecord {
    uint32_t chainAt;          // the node's chain in the chain pool
    uint32_t membersAt;        // its p-member list in the member pool, its n-member list after
    uint32_t subtreeEnd : 31;  // the first record that is not below this node
    uint32_t extended : 1;     // whether the nodes below it were searched and recorded
};

// Owns its pools; an emptied trace is a new one assigned over it.
struct SearchTrace {
    size_t byteLimit = 0;     // a trace that would hold more overflows; 0 for no limit
    bool overflowed = false;  // set instead of recording past the limit
    Block<TraceRecord> records;
    size_t recordCount = 0, recordsAllocated = 0;
    Block<int16_t> chainPool;
    size_t chainPoolSize = 0, chainPoolAllocated = 0;
    Block<int32_t> memberPool;
    size_t memberPoolSize = 0, memberPoolAllocated = 0;
};

// The memory the trace holds.
size_t traceBytes(const SearchTrace& trace);

// Appends a node without anything below it yet; answers its record number. Past the
// byte limit the trace only notes that it overflowed.
size_t recordNode(SearchTrace* trace, const int16_t* chain, const int32_t* pMembers,
                  const int32_t* nMembers, bool extended);
// Ends a node's subtree after the records made since.
inline void closeSubtree(SearchTrace* trace, size_t record) {
    trace->records[record].subtreeEnd = static_cast<uint32_t>(trace->recordCount);
}

inline const int16_t* tracedChain(const SearchTrace& trace, size_t record) {
    return trace.chainPool.get() + trace.records[record].chainAt;
}
inline const int32_t* tracedPMembers(const SearchTrace& trace, size_t record) {
    return trace.memberPool.get() + trace.records[record].membersAt;
}
inline const int32_t* tracedNMembers(const SearchTrace& trace, size_t record) {
    const int32_t* pMembers = tracedPMembers(trace, record);
    return pMembers + pMembers[0] + 1;
}

}  // namespace belmise
