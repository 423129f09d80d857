/*
 * Appends the nodes of a search to a trace whose records point into two pools: each node's chain
 * goes to the chain pool, and its p- and n-member lists go back to back into the member pool.
 * traceBytes counts allocated capacity, not used size, and recordNode compares that count with the
 * byte limit.
 */
#include "belmise/search_trace.h"

#include <cstring>

#include "belmise/memory.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory traceMessage{"Error in mallocing", 1};

}  // namespace

size_t traceBytes(const SearchTrace& trace) {
    return sizeof(TraceRecord) * trace.recordsAllocated +
           sizeof(int16_t) * trace.chainPoolAllocated + sizeof(int32_t) * trace.memberPoolAllocated;
}

size_t recordNode(SearchTrace* trace, const int16_t* chain, const int32_t* pMembers,
                  const int32_t* nMembers, bool extended) {
    // Each list is length-prefixed, with element 0 holding its count, so a chain of 3 conditions
    // copies 4 int16_t values.
    size_t chainLength = static_cast<size_t>(chain[0]) + 1;
    size_t pLength = static_cast<size_t>(pMembers[0]) + 1;
    size_t nLength = static_cast<size_t>(nMembers[0]) + 1;
    size_t record = trace->recordCount;
    // The limit is checked against memory already held before this node is added, so the node that
    // carries the trace past byteLimit is still recorded. Once overflowed is set it stays set, and
    // later calls append nothing.
    if (trace->byteLimit != 0 && traceBytes(*trace) > trace->byteLimit) trace->overflowed = true;
    // An overflowed trace answers the number the record would have had, without storing it.
    if (trace->overflowed) return record;
    reserveBlock(trace->records, &trace->recordsAllocated, record + 1, traceMessage);
    reserveBlock(trace->chainPool, &trace->chainPoolAllocated, trace->chainPoolSize + chainLength,
                 traceMessage);
    reserveBlock(trace->memberPool, &trace->memberPoolAllocated,
                 trace->memberPoolSize + pLength + nLength, traceMessage);
    // subtreeEnd starts at record + 1, an empty subtree, until closeSubtree moves it past the
    // records made since.
    trace->records[record] = TraceRecord{static_cast<uint32_t>(trace->chainPoolSize),
                                         static_cast<uint32_t>(trace->memberPoolSize),
                                         static_cast<uint32_t>(record + 1), extended};
    std::memcpy(trace->chainPool.get() + trace->chainPoolSize, chain,
                sizeof(int16_t) * chainLength);
    int32_t* members = trace->memberPool.get() + trace->memberPoolSize;
    std::memcpy(members, pMembers, sizeof(int32_t) * pLength);
    // The n-member list follows the p-member list directly, which is how tracedNMembers finds it
    // from the p count.
    std::memcpy(members + pLength, nMembers, sizeof(int32_t) * nLength);
    trace->chainPoolSize += chainLength;
    trace->memberPoolSize += pLength + nLength;
    trace->recordCount = record + 1;
    return record;
}

}  // namespace belmise
