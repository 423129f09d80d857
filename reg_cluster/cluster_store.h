// The store of reported clusters, its duplicate test and the cluster lines of the output.
#pragma once

#include <cstdint>
#include <cstdio>

#include "reg_cluster/tables.h"

namespace reg_cluster {

constexpr int32_t maxClusterCount = 60000;

enum class OfferAnswer { stored, duplicate, full };

// An empty store allocated at its full capacity of maxClusterCount; its clusters go to
// resultOut.
void initClusterStore(ClusterStore* store, FILE* resultOut);
// An empty store without output that grows as it takes clusters and is never full.
void initGrowingStore(ClusterStore* store);
void releaseClusterStore(ClusterStore* store);

// Stores the node unless the same sets of conditions and genes are stored already, and
// prints and writes each cluster it stores, except the one that fills the store.
OfferAnswer offerCluster(ClusterStore& store, const int16_t* chain, const int32_t* pMembers,
                         const int32_t* nMembers);

inline bool clusterStoreFull(const ClusterStore& store) { return store.count >= store.capacity; }

void sortGeneIds(int32_t* ids, int32_t count);

// The result file's first line, written when the file is opened.
void writeResultHeader(FILE* resultOut);

}  // namespace reg_cluster
