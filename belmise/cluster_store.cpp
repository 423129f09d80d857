/*
 * Keeps each reported cluster once, keyed by its ascending condition set and its ascending gene
 * set. An offered cluster is first copied to the end of the shared gene and condition pools and
 * sorted there. It is then looked up in an open-addressing table whose slots hold 1-based entry
 * indices, with 0 meaning empty. A duplicate is rolled back by shrinking the pools to where they
 * were. Callers must use offerCluster, which makes room for the entry and the slots before
 * appending, so that any reallocation happens before the new cluster is hashed or compared.
 */
#include "belmise/cluster_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "belmise/memory.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory storeMessage{"Mallocation Error in CList or COrder.\n", 0};
constexpr common::OutOfMemory copyMessage{"Error in mallocing", 1};

void sortGeneIds(int32_t* ids, int32_t count) { std::sort(ids, ids + count); }

// Folds one value into the running key; the final multiply spreads every bit of the sum into the
// high half that clusterKey keeps.
uint64_t mixIntoKey(uint64_t key, uint64_t value) {
    key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
    return key * 0xff51afd7ed558ccdULL;
}

// Both sets are ascending, so equal sets give equal keys whatever the chain order and
// the member roles.
uint32_t clusterKey(const ClusterStore& store, const ClusterEntry& cluster) {
    // Seeding with the condition count keeps chains of different lengths from sharing a start
    // state.
    uint64_t key = static_cast<uint64_t>(cluster.condCount);
    for (int32_t i = 0; i < cluster.condCount; ++i)
        key = mixIntoKey(key, static_cast<uint16_t>(store.conditionPool[cluster.conditionsAt + i]));
    for (int32_t i = 0; i < cluster.geneCount; ++i)
        key = mixIntoKey(key, static_cast<uint32_t>(store.genePool[cluster.genesAt + i]));
    // Keeps the high half of the last product, which depends on every bit of the key.
    return static_cast<uint32_t>(key >> 32);
}

// The counts are compared first, so each std::equal reads b only within its own stored range.
bool sameCluster(const ClusterStore& store, const ClusterEntry& a, const ClusterEntry& b) {
    const int16_t* conditions = store.conditionPool.get();
    const int32_t* genes = store.genePool.get();
    return a.geneCount == b.geneCount && a.condCount == b.condCount &&
           std::equal(conditions + a.conditionsAt, conditions + a.conditionsAt + a.condCount,
                      conditions + b.conditionsAt) &&
           std::equal(genes + a.genesAt, genes + a.genesAt + a.geneCount, genes + b.genesAt);
}

// The new cluster's sets go to the end of the pools, ascending; a duplicate takes them
// back.
ClusterEntry appendToPools(ClusterStore* store, const int16_t* chain, const int32_t* pMembers,
                           const int32_t* nMembers) {
    // Element 0 of each member array is its count, and the ids follow from index 1.
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    ClusterEntry cluster{static_cast<uint32_t>(store->genePoolSize),
                         static_cast<uint32_t>(store->conditionPoolSize), np + nn, chain[0]};
    // Both pools are reserved before any pointer into them is taken, because reserveBlock may move
    // a pool.
    reserveBlock(store->genePool, &store->genePoolAllocated, store->genePoolSize + np + nn,
                 copyMessage);
    reserveBlock(store->conditionPool, &store->conditionPoolAllocated,
                 store->conditionPoolSize + chain[0], copyMessage);
    int32_t* genes = store->genePool.get() + cluster.genesAt;
    std::memcpy(genes, pMembers + 1, sizeof(int32_t) * np);
    std::memcpy(genes + np, nMembers + 1, sizeof(int32_t) * nn);
    // P-members and n-members are sorted together, so the key and the comparison ignore which role
    // a gene had.
    sortGeneIds(genes, np + nn);
    int16_t* conditions = store->conditionPool.get() + cluster.conditionsAt;
    std::memcpy(conditions, chain + 1, sizeof(int16_t) * chain[0]);
    std::sort(conditions, conditions + chain[0]);
    store->genePoolSize += np + nn;
    store->conditionPoolSize += chain[0];
    return cluster;
}

void takeBackFromPools(ClusterStore* store, const ClusterEntry& cluster) {
    // This is valid only for the cluster appended last, whose ranges sit at the end of both pools.
    store->genePoolSize = cluster.genesAt;
    store->conditionPoolSize = cluster.conditionsAt;
}

// The slot that holds the same cluster, or the free slot where it belongs.
size_t slotFor(const ClusterStore& store, const ClusterEntry& cluster) {
    // slotCount is a power of two, so the mask is a cheap modulo; with 8 slots a key of 13 starts
    // at slot 5.
    size_t mask = store.slotCount - 1;
    size_t slot = static_cast<size_t>(clusterKey(store, cluster)) & mask;
    // The probe is linear and ends because makeRoomForEntry keeps the table at most half full.
    while (store.slots[slot] != 0 &&
           !sameCluster(store, store.storedClusters[store.slots[slot] - 1], cluster))
        slot = (slot + 1) & mask;
    return slot;
}

// Takes the smallest power of two at least twice entries: 0 entries give 1 slot, 6 give 16.
void allocSlots(ClusterStore* store, size_t entries, const common::OutOfMemory& failure) {
    store->slotCount = 1;
    while (store->slotCount < 2 * entries) store->slotCount *= 2;
    store->slots = zeroAllocBlock<int32_t>(store->slotCount, failure);
}

// Entries grow in a growing store only; the slots grow with the count in every store, so
// that a run storing few clusters touches few pages of them.
void makeRoomForEntry(ClusterStore* store) {
    size_t needed = static_cast<size_t>(store->count) + 1;
    if (needed > store->entriesAllocated)
        reserveBlock(store->storedClusters, &store->entriesAllocated, needed, copyMessage);
    // From count 2 and 4 slots, needed is 3 and 6 > 4, so the slots become allocSlots(6), giving
    // 16.
    if (2 * needed <= store->slotCount) return;
    store->slots.reset();
    allocSlots(store, 2 * needed, copyMessage);
    // A fresh zeroed table forgets every slot, so each stored entry is placed again under the new
    // mask.
    for (int32_t k = 0; k < store->count; ++k)
        store->slots[slotFor(*store, store->storedClusters[k])] = k + 1;
}

}  // namespace

// Here the entries are allocated once at capacity, so reserveBlock never runs for them.
ClusterStore newClusterStore() {
    ClusterStore store;
    store.capacity = maxClusterCount;
    store.storedClusters = allocBlock<ClusterEntry>(maxClusterCount, storeMessage);
    store.entriesAllocated = maxClusterCount;
    allocSlots(&store, 0, storeMessage);
    return store;
}

// No entries are allocated up front; reserveBlock grows them on demand, and the capacity is never
// reached in practice.
ClusterStore newGrowingStore() {
    ClusterStore store;
    store.capacity = std::numeric_limits<int32_t>::max();
    allocSlots(&store, 0, copyMessage);
    return store;
}

OfferAnswer offerCluster(ClusterStore& store, const int16_t* chain, const int32_t* pMembers,
                         const int32_t* nMembers) {
    if (clusterStoreFull(store)) return OfferAnswer::full;
    makeRoomForEntry(&store);
    ClusterEntry cluster = appendToPools(&store, chain, pMembers, nMembers);
    // After the append, slotFor returns either the slot of an equal stored cluster or the empty
    // slot where this one goes.
    size_t slot = slotFor(store, cluster);
    if (store.slots[slot] != 0) {
        takeBackFromPools(&store, cluster);
        return OfferAnswer::duplicate;
    }
    store.storedClusters[store.count] = cluster;
    // The stored index is count+1, because 0 marks an empty slot.
    store.slots[slot] = ++store.count;
    return clusterStoreFull(store) ? OfferAnswer::filled : OfferAnswer::stored;
}

}  // namespace belmise
