// The store of reported clusters, its duplicate test and the cluster lines of the output.
#pragma once

#include <cstdint>

#include "reg_cluster/run_context.h"

// A stored cluster: its sets of conditions and genes, without chain order or member roles.
struct ClusterEntry {
    int32_t* genes;     // geneCount gene numbers, ascending
    uint8_t* condMask;  // numConditions bytes, 1 for each condition of the chain
    int32_t geneCount;  // p-members plus n-members
    int32_t condCount;
};

constexpr int32_t maxClusterCount = 60000;

enum class OfferAnswer { stored, duplicate, full };

// Empties the store and allocates it at full capacity.
void initClusterStore();
void releaseClusterStore();

// Stores the node unless the same sets of conditions and genes are stored already, and
// prints and writes each cluster it stores, except the one that fills the store.
OfferAnswer offerCluster(const int16_t* chain, const int32_t* pMembers, const int32_t* nMembers);

inline bool clusterStoreFull() { return clusterRun.clusterCount >= clusterRun.storeCapacity; }

void sortGeneIds(int32_t* ids, int32_t count);

// The result file's first line, written when the file is opened.
void writeResultHeader();
