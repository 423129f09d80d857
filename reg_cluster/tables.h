// The record types of a reg-cluster run: its parameters, the expression matrix with each
// gene's value order, and the stored clusters.
//
// Two array shapes run through the search: a member list is an int32 array whose element 0
// is the count, followed by gene numbers; a chain is an int16 array whose element 0 is the
// length, followed by condition numbers. Genes and conditions are numbered from 0 in file
// and column order.
#pragma once

#include <cstdint>
#include <cstdio>

namespace reg_cluster {

// The arguments of one getRegCluster call as the run uses them: the two decimals rounded
// to float, the paths borrowed from the caller for the length of the call.
struct ClusteringParameters {
    int32_t numGenes;
    int32_t numConditions;
    float regthreshold;
    int32_t MinGene;
    int32_t MinC;
    float epsilon;
    const char* datafile;
    const char* resultfile;
};

// One place in a gene's value order, lowest value first.
struct PositionEntry {
    int16_t cond;  // condition standing at this position
    int16_t up;    // higher position this one links to, or -1
    int16_t down;  // lower position linking to this one, or -1
};

// A gene's conditions in value order, with the regulation links between positions.
struct GeneRegulationIndex {
    int16_t* rank;             // rank[c]: position of condition c
    PositionEntry* positions;  // numConditions entries
};

struct ExpressionMatrix {
    int32_t numGenes;
    int32_t numConditions;
    float** values;                   // numGenes rows of numConditions values
    float* geneRange;                 // per gene, its largest value minus its smallest
    GeneRegulationIndex* valueOrder;  // per gene
};

// A stored cluster: its sets of conditions and genes, without chain order or member roles.
struct ClusterEntry {
    int32_t* genes;     // geneCount gene numbers, ascending
    uint8_t* condMask;  // numConditions bytes, 1 for each condition of the chain
    int32_t geneCount;  // p-members plus n-members
    int32_t condCount;
};

struct ClusterStore {
    int32_t numConditions;
    FILE* resultOut;  // where stored clusters are written; none for a store that only counts
    ClusterEntry* storedClusters;  // in the order they were stored
    int32_t* clustersBySize;       // storedClusters entry numbers by ascending cluster size
    int32_t capacity;              // clusters the store takes before it is full
    int32_t count;
};

}  // namespace reg_cluster
