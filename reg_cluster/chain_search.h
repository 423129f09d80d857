// The depth-first search over condition chains and their p- and n-members.
#pragma once

#include <atomic>
#include <cstdint>

#include "reg_cluster/search_trace.h"
#include "reg_cluster/tables.h"

namespace reg_cluster {

struct SearchLevel;

// A child of the root: the condition it adds, and the window of the root's candidates for
// that condition, in ratio order, that holds its members.
struct RootChild {
    int32_t condition, lo, hi;
};

struct RootChildren {
    RootChild* children;
    size_t count, allocated;
};

// What one search works on: the run's parameters and matrix, read only, the store it
// offers its clusters to, and its own working tables, so that several searches can run
// over one matrix at once.
struct SearchContext {
    const ClusteringParameters* parameters;
    const ExpressionMatrix* matrix;
    ClusterStore* store;
    float* firstSteps;           // numGenes + 2 entries: per member, v(c2) - v(c1) of the chain
    SearchLevel* levels;         // the scratch of each chain length, made when first reached
    SearchTrace* trace;          // when set, every node offered to the store is recorded here
    RootChildren* rootChildren;  // when set, the root's children are recorded, not searched
    const std::atomic<bool>* abandoned;  // when set and true, the search stops
};

void initSearch(SearchContext* search, const ClusteringParameters& parameters,
                const ExpressionMatrix& matrix, ClusterStore* store);
void releaseSearch(SearchContext* search);

// The root node's member list: every gene of positive range, in gene order. At the root
// every such gene is a candidate p-member and n-member at once; the search only reads the
// lists, so one list serves as both.
int32_t* newRootMembers(const ExpressionMatrix& matrix);

// Searches every chain that extends the given node. Member lists hold their count in
// element 0, the chain its length; none of the three is changed or kept.
void extendChain(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                 const int16_t* chain);

// Offers the traced nodes to the search's store in the order they were met: the subtree
// of a duplicate is skipped, and below a stored node that the trace did not extend (its
// search had met it already, in a part the store has not taken) the search goes on here.
// Answers false once the store is full.
bool replayTrace(SearchContext& search, const SearchTrace& trace);

// The root step's counts, which searchRootChild needs, kept in the search's scratch.
void countRootConditions(SearchContext& search, const int32_t* rootMembers);
// Searches below a child the root step recorded, as the root step would have.
void searchRootChild(SearchContext& search, const int32_t* rootMembers, const RootChild& child);

// Counts per condition the members that can take it as the chain's next condition and
// still reach MinC conditions (nextCounts), and those that can use it at this or a later
// step (reachCounts). Both tables must be zeroed, numConditions entries at least.
void countNextConditions(const SearchContext& search, const int32_t* pMembers,
                         const int32_t* nMembers, const int16_t* chain, int32_t* nextCounts,
                         int32_t* reachCounts);

// Advances lo and hi (1-based, hi starting at lo + MinGene - 1) to the next maximal run of
// the ascending ratios 1 .. count that spans at most epsilon and holds at least MinGene
// entries; answers false when there is none. The caller moves both on by one after use.
bool nextWindow(const ClusteringParameters& parameters, const float* ratios, int32_t count,
                int32_t* lo, int32_t* hi);

}  // namespace reg_cluster
