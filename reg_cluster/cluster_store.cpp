/*
 * Keeps each distinct cluster once, up to a fixed capacity, and writes each new one as it is
 * taken. offerCluster turns a node into an entry: its genes sorted whatever their role, and its
 * conditions as a byte mask. It binary-searches clustersBySize for the first entry of the same
 * size (genes plus conditions), compares the new entry only with that run of equal-sized entries,
 * and inserts its index at the front of the run. storedClusters grows in arrival order while
 * clustersBySize stays sorted by size; initClusterStore allocates both at full capacity and must
 * run before any offer.
 */
#include "reg_cluster/cluster_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reg_cluster/memory.h"

namespace reg_cluster {

namespace {

const char storeMessage[] = "Mallocation Error in CList or COrder.\n";
const char copyMessage[] = "Error in mallocing";

// One byte per condition, numConditions in all, so every chain entry must be below numConditions;
// the chain's order is lost, so the same conditions in any order give the same mask.
uint8_t* conditionMask(const ClusterStore& store, const int16_t* chain) {
    uint8_t* mask = zeroAllocArray<uint8_t>(store.numConditions, copyMessage, 1);
    for (int32_t i = 1; i <= chain[0]; ++i) mask[chain[i]] = 1;
    return mask;
}

// All members' gene numbers, ascending, whatever their roles.
int32_t* geneSignature(const int32_t* pMembers, const int32_t* nMembers) {
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    int32_t* signature = allocArray<int32_t>(np + nn, copyMessage, 1);
    std::memcpy(signature, pMembers + 1, sizeof(int32_t) * np);
    std::memcpy(signature + np, nMembers + 1, sizeof(int32_t) * nn);
    // Because of the sort, a gene that is a p-member in one node and an n-member in another counts
    // the same, so roles never tell two clusters apart.
    sortGeneIds(signature, np + nn);
    return signature;
}

int32_t clusterSize(const ClusterEntry& cluster) { return cluster.geneCount + cluster.condCount; }

// First place in clustersBySize whose cluster is at least this large; the order is by
// size, so the search may halve.
int32_t firstOfSize(const ClusterStore& store, int32_t size) {
    const int32_t* order = store.clustersBySize;
    auto smaller = [&store](int32_t entry, int32_t wanted) {
        return clusterSize(store.storedClusters[entry]) < wanted;
    };
    // Example: with entry sizes 3, 5, 5, 7 in clustersBySize, a wanted size of 5 gives index 1 and
    // a wanted size of 6 gives index 3.
    const int32_t* first = std::lower_bound(order, order + store.count, size, smaller);
    return static_cast<int32_t>(first - order);
}

bool sameCluster(const ClusterStore& store, const ClusterEntry& cluster,
                 const ClusterEntry& other) {
    // The counts are compared first, so both memcmp calls read only as many genes and mask bytes
    // as each entry holds.
    return cluster.geneCount == other.geneCount && cluster.condCount == other.condCount &&
           std::memcmp(cluster.condMask, other.condMask, store.numConditions) == 0 &&
           std::memcmp(cluster.genes, other.genes, sizeof(int32_t) * other.geneCount) == 0;
}

// Only clusters of the same size can match, and they stand together from `from` on.
bool isStored(const ClusterStore& store, int32_t from, const ClusterEntry& cluster) {
    int32_t size = clusterSize(cluster);
    for (int32_t l = from; l < store.count; ++l) {
        const ClusterEntry& stored = store.storedClusters[store.clustersBySize[l]];
        // Sizes ascend, so the first larger entry ends the run of candidates.
        if (clusterSize(stored) != size) break;
        if (sameCluster(store, stored, cluster)) return true;
    }
    return false;
}

// The new entry goes in front of the stored clusters of its size.
void storeCluster(ClusterStore* store, int32_t at, const ClusterEntry& cluster) {
    int32_t k = store->count;
    store->storedClusters[k] = cluster;
    // Example: with count 4 and at 1, entries 1 to 3 move to 2 to 4 and slot 1 gets index 4, so
    // the newest entry of a size comes first among its equals. The caller checks that count is
    // below capacity first, so slot k stays inside both tables.
    std::memmove(store->clustersBySize + at + 1, store->clustersBySize + at,
                 sizeof(int32_t) * (k - at));
    store->clustersBySize[at] = k;
    ++store->count;
}

void printConditions(FILE* out, const int16_t* chain) {
    for (int32_t i = 1; i <= chain[0]; ++i) std::fprintf(out, "%d ", chain[i]);
}

void printMembers(FILE* out, const int32_t* members) {
    for (int32_t i = 1; i <= members[0]; ++i) std::fprintf(out, "%d ", members[i]);
}

void printCluster(FILE* out, const int16_t* chain, const int32_t* pMembers,
                  const int32_t* nMembers) {
    // Only the conditions and the two member counts reach stdout; the result file also gets both
    // member lists.
    printConditions(stdout, chain);
    std::printf("(%d:%d)\n", pMembers[0], nMembers[0]);
    printConditions(out, chain);
    std::fprintf(out, "(%d:%d): ", pMembers[0], nMembers[0]);
    printMembers(out, pMembers);
    std::fputs("; ", out);
    printMembers(out, nMembers);
    std::fputs("\n", out);
}

}  // namespace

void initClusterStore(ClusterStore* store, int32_t numConditions, FILE* resultOut) {
    store->numConditions = numConditions;
    store->resultOut = resultOut;
    store->count = 0;
    store->capacity = maxClusterCount;
    store->storedClusters = allocArray<ClusterEntry>(maxClusterCount, storeMessage, 0);
    store->clustersBySize = allocArray<int32_t>(maxClusterCount, storeMessage, 0);
}

void releaseClusterStore(ClusterStore* store) {
    // The null test lets a store whose table was never allocated be released; nulling the pointers
    // afterwards makes a second release free nothing.
    for (int32_t k = 0; store->storedClusters != nullptr && k < store->count; ++k) {
        std::free(store->storedClusters[k].genes);
        std::free(store->storedClusters[k].condMask);
    }
    std::free(store->storedClusters);
    std::free(store->clustersBySize);
    store->storedClusters = nullptr;
    store->clustersBySize = nullptr;
}

void sortGeneIds(int32_t* ids, int32_t count) { std::sort(ids, ids + count); }

OfferAnswer offerCluster(ClusterStore& store, const int16_t* chain, const int32_t* pMembers,
                         const int32_t* nMembers) {
    if (clusterStoreFull(store)) return OfferAnswer::full;
    ClusterEntry cluster{geneSignature(pMembers, nMembers), conditionMask(store, chain),
                         pMembers[0] + nMembers[0], chain[0]};
    int32_t at = firstOfSize(store, clusterSize(cluster));
    if (isStored(store, at, cluster)) {
        // The store keeps only the first copy, so the new entry's arrays are freed here.
        std::free(cluster.genes);
        std::free(cluster.condMask);
        return OfferAnswer::duplicate;
    }
    storeCluster(&store, at, cluster);
    // The entry that fills the store stays stored but is neither printed nor written, and the
    // caller sees full rather than stored.
    if (clusterStoreFull(store)) {
        std::printf("Maximal Cluster Number is Reached.\n");
        return OfferAnswer::full;
    }
    printCluster(store.resultOut, chain, pMembers, nMembers);
    return OfferAnswer::stored;
}

void writeResultHeader(FILE* resultOut) {
    std::fputs(
        "Conditions (No. p-members: No. n-members): gene number for p-members ; gene "
        "number for p-members\n",
        resultOut);
}

}  // namespace reg_cluster
