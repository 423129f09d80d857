// How the clusters a run stores are written: the search hands each newly stored cluster to
// the run's writer, which prints its line on the call's output and writes it to the result
// file. The store only tells duplicates apart; it writes nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "miners/belmise.h"
#include "belmise/cluster_store.h"

namespace belmise {

// The clusters a call in memory finds, kept as step codes (common/step_codes.h) while the
// search runs, so that beside the search's tables they take about a third of their flat
// lists: per cluster its chain, p-members and n-members, each as its count, then its
// numbers.
struct FoundClusters {
    std::vector<uint8_t> codes;
    size_t clusters = 0;
    size_t chainNumbers = 0, pMemberNumbers = 0, nMemberNumbers = 0;
    bool truncated = false;  // the search stopped at the store's limit
};

// Moves the clusters, in the order they were found, into list (empty before), each of its
// arrays made at its final size, and releases their codes.
void unpackClusters(FoundClusters* found, miners::RegClusterList* list);

struct ClusterWriter {
    FILE* out;        // the call's printed lines: standard output, or the log of a quiet call
    FILE* resultOut;  // the result file; unused when the clusters go to a list
    // The run's parameters, for the warning on standard error when the store fills; none:
    // no warning.
    const ClusteringArguments* args = nullptr;
    // A call on a matrix in memory: the clusters go here instead of the result file, and the
    // warning goes to the call's output, so that nothing reaches standard error.
    FoundClusters* found = nullptr;
};

// Ends a warning that the store's limit cut a search with the parameters that find fewer
// clusters, and the end of the line.
void printFewerClustersAdvice(FILE* out, const ClusteringArguments& args);

// The result file's first line, written when the file is opened.
void writeResultHeader(FILE* resultOut);

// Writes what the store's answer to an offered node calls for: for a stored cluster,
// "c1 c2 ... (np:nn)" on the call's output and in the result file the same head followed by
// its p-members and n-members; for the cluster that filled the store, only the line that
// says so, and on standard error which parameters find fewer; nothing for a duplicate or a
// full store.
void reportOffer(const ClusterWriter& writer, OfferAnswer answer, const int16_t* chain,
                 const int32_t* pMembers, const int32_t* nMembers);

}  // namespace belmise
