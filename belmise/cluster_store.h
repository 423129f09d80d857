// The store of reported clusters and its duplicate test. It writes nothing: the search hands
// what it stores to the run's writer (cluster_writer).
#pragma once

#include <cstdint>
#include <cstdio>

#include "belmise/tables.h"

namespace belmise {

constexpr int32_t maxClusterCount = 60000;

// filled: stored as the last cluster the store takes; like full, it ends the search.
enum class OfferAnswer { stored, duplicate, filled, full };

inline bool endsSearch(OfferAnswer answer) {
    return answer == OfferAnswer::filled || answer == OfferAnswer::full;
}

// An empty store allocated at its full capacity of maxClusterCount.
ClusterStore newClusterStore();
// An empty store that grows as it takes clusters and is never full.
ClusterStore newGrowingStore();

// Stores the node unless the same sets of conditions and genes are stored already.
OfferAnswer offerCluster(ClusterStore& store, const int16_t* chain, const int32_t* pMembers,
                         const int32_t* nMembers);

inline bool clusterStoreFull(const ClusterStore& store) { return store.count >= store.capacity; }

}  // namespace belmise
