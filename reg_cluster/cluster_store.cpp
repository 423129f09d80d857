#include "reg_cluster/cluster_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static const char storeMessage[] = "Mallocation Error in CList or COrder.\n";
static const char copyMessage[] = "Error in mallocing";

void initClusterStore() {
    ClusterRunContext& run = clusterRun;
    run.clusterCount = 0;
    run.storeCapacity = maxClusterCount;
    run.CList = static_cast<ClusterEntry*>(
        allocOrExit(sizeof(ClusterEntry) * maxClusterCount, storeMessage, 0));
    run.COrder =
        static_cast<int32_t*>(allocOrExit(sizeof(int32_t) * maxClusterCount, storeMessage, 0));
}

void releaseClusterStore() {
    ClusterRunContext& run = clusterRun;
    for (int32_t k = 0; run.CList != nullptr && k < run.clusterCount; ++k) {
        std::free(run.CList[k].genes);
        std::free(run.CList[k].condMask);
    }
    std::free(run.CList);
    std::free(run.COrder);
    run.CList = nullptr;
    run.COrder = nullptr;
}

void sortGeneIds(int32_t* ids, int32_t count) { std::sort(ids, ids + count); }

static uint8_t* conditionMask(const int16_t* chain) {
    uint8_t* mask =
        static_cast<uint8_t*>(zeroAllocOrExit(clusterRun.numConditions, copyMessage, 1));
    for (int32_t i = 1; i <= chain[0]; ++i) mask[chain[i]] = 1;
    return mask;
}

// All members' gene numbers, ascending, whatever their roles.
static int32_t* geneSignature(const int32_t* pMembers, const int32_t* nMembers) {
    int32_t np = pMembers[0];
    int32_t nn = nMembers[0];
    int32_t* signature =
        static_cast<int32_t*>(allocOrExit(sizeof(int32_t) * (np + nn), copyMessage, 1));
    std::memcpy(signature, pMembers + 1, sizeof(int32_t) * np);
    std::memcpy(signature + np, nMembers + 1, sizeof(int32_t) * nn);
    sortGeneIds(signature, np + nn);
    return signature;
}

static int32_t clusterSize(int32_t entry) {
    const ClusterEntry& cluster = clusterRun.CList[entry];
    return cluster.geneCount + cluster.condCount;
}

// First place in COrder whose cluster is at least this large; COrder is sorted by size,
// so the search may halve.
static int32_t firstOfSize(int32_t size) {
    const int32_t* order = clusterRun.COrder;
    auto smaller = [](int32_t entry, int32_t wanted) { return clusterSize(entry) < wanted; };
    const int32_t* first = std::lower_bound(order, order + clusterRun.clusterCount, size, smaller);
    return static_cast<int32_t>(first - order);
}

static bool sameCluster(const ClusterEntry& cluster, const uint8_t* mask, const int32_t* signature,
                        int32_t geneCount, int32_t condCount) {
    return cluster.geneCount == geneCount && cluster.condCount == condCount &&
           std::memcmp(cluster.condMask, mask, clusterRun.numConditions) == 0 &&
           std::memcmp(cluster.genes, signature, sizeof(int32_t) * geneCount) == 0;
}

// Only clusters of the same size can match, and they stand together from `from` on.
static bool isStored(int32_t from, const uint8_t* mask, const int32_t* signature, int32_t geneCount,
                     int32_t condCount) {
    const ClusterRunContext& run = clusterRun;
    int32_t size = geneCount + condCount;
    for (int32_t l = from; l < run.clusterCount && clusterSize(run.COrder[l]) == size; ++l)
        if (sameCluster(run.CList[run.COrder[l]], mask, signature, geneCount, condCount))
            return true;
    return false;
}

// The new entry goes in front of the stored clusters of its size.
static void storeCluster(int32_t at, uint8_t* mask, int32_t* signature, int32_t geneCount,
                         int32_t condCount) {
    ClusterRunContext& run = clusterRun;
    int32_t k = run.clusterCount;
    run.CList[k] = ClusterEntry{signature, mask, geneCount, condCount};
    std::memmove(run.COrder + at + 1, run.COrder + at, sizeof(int32_t) * (k - at));
    run.COrder[at] = k;
    ++run.clusterCount;
}

static void printConditions(FILE* out, const int16_t* chain) {
    for (int32_t i = 1; i <= chain[0]; ++i) std::fprintf(out, "%d ", chain[i]);
}

static void printMembers(FILE* out, const int32_t* members) {
    for (int32_t i = 1; i <= members[0]; ++i) std::fprintf(out, "%d ", members[i]);
}

static void printCluster(const int16_t* chain, const int32_t* pMembers, const int32_t* nMembers) {
    FILE* out = clusterRun.resultOut;
    printConditions(stdout, chain);
    std::printf("(%d:%d)\n", pMembers[0], nMembers[0]);
    printConditions(out, chain);
    std::fprintf(out, "(%d:%d): ", pMembers[0], nMembers[0]);
    printMembers(out, pMembers);
    std::fputs("; ", out);
    printMembers(out, nMembers);
    std::fputs("\n", out);
}

OfferAnswer offerCluster(const int16_t* chain, const int32_t* pMembers, const int32_t* nMembers) {
    if (clusterStoreFull()) return OfferAnswer::full;
    int32_t geneCount = pMembers[0] + nMembers[0];
    int32_t condCount = chain[0];
    uint8_t* mask = conditionMask(chain);
    int32_t* signature = geneSignature(pMembers, nMembers);
    int32_t at = firstOfSize(geneCount + condCount);
    if (isStored(at, mask, signature, geneCount, condCount)) {
        std::free(mask);
        std::free(signature);
        return OfferAnswer::duplicate;
    }
    storeCluster(at, mask, signature, geneCount, condCount);
    if (clusterStoreFull()) {
        std::printf("Maximal Cluster Number is Reached.\n");
        return OfferAnswer::full;
    }
    printCluster(chain, pMembers, nMembers);
    return OfferAnswer::stored;
}

void writeResultHeader() {
    std::fputs(
        "Conditions (No. p-members: No. n-members): gene number for p-members ; gene "
        "number for p-members\n",
        clusterRun.resultOut);
}
