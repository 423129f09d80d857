// The record types of a reg-cluster run: its arguments, the expression matrix with each
// gene's value order, and the stored clusters. The matrix and the store own their tables
// and release them when they go; both are moved, never copied.
//
// Two array shapes run through the search: a member list is an int32 array whose element 0
// is the count, followed by gene numbers; a chain is an int16 array whose element 0 is the
// length, followed by condition numbers. Genes and conditions are numbered from 0 in file
// and column order.
#pragma once

#include <cstdint>
#include <cstdio>

#include "miners/call_monitor.h"
#include "belmise/memory.h"

namespace belmise {

// The arguments of one getRegCluster call as the run uses them, made by roundedArguments
// (clustering_run.h): the two decimals rounded to float, the paths borrowed from the caller
// for the length of the call.
struct ClusteringArguments {
    int32_t numGenes;
    int32_t numConditions;
    float regthreshold;
    int32_t MinGene;
    int32_t MinC;
    float epsilon;
    const char* datafile;
    const char* resultfile;
    int32_t threads;  // search threads; 0: BELMISE_THREADS or the machine's cores
    miners::CallMonitor* monitor = nullptr;  // the caller's, when it watches the call
};

// One place in a gene's value order, lowest value first. Two positions are linked when
// their values lie at least the threshold share of the gene's range apart; the search
// steps along these links, so each place keeps where its steps lead.
struct PositionEntry {
    int16_t cond;      // condition standing at this position
    int16_t stepUp;    // lowest position linked up from this one or from one above it, or -1
    int16_t stepDown;  // highest position linked down to from this one or one below, or -1
};

// A gene's conditions in value order, with the steps between positions.
struct GeneRegulationIndex {
    int16_t* rank;             // rank[c]: position of condition c
    PositionEntry* positions;  // numConditions entries
};

struct ExpressionMatrix {
    int32_t numGenes = 0;
    int32_t numConditions = 0;
    RowTable<float> values;                // numGenes rows of numConditions values
    Block<float> geneRange;                 // per gene, its largest value minus its smallest
    Block<GeneRegulationIndex> valueOrder;  // per gene, pointing into the two blocks below
    Block<int16_t> rankBlock;
    Block<PositionEntry> positionBlock;
};

// A stored cluster: its sets of conditions and genes, without chain order or member roles,
// each kept ascending in one of the store's pools. The pools stay far below 2^32 entries:
// a run stores at most 60000 clusters, and a worker's store is bounded with its trace.
struct ClusterEntry {
    uint32_t genesAt;       // first of its genes in the gene pool
    uint32_t conditionsAt;  // first of its conditions in the condition pool
    int32_t geneCount;      // p-members plus n-members
    int32_t condCount;
};

struct ClusterStore {
    int32_t capacity = 0;  // clusters the store takes before it is full
    int32_t count = 0;
    Block<ClusterEntry> storedClusters;  // in the order they were stored
    size_t entriesAllocated = 0;
    Block<int32_t> genePool;
    size_t genePoolSize = 0, genePoolAllocated = 0;
    Block<int16_t> conditionPool;
    size_t conditionPoolSize = 0, conditionPoolAllocated = 0;
    // Open addressing by a hash of both sets: a slot holds an entry number + 1, or 0 when
    // free. There are at least twice as many slots as entries stored, a power of two.
    Block<int32_t> slots;
    size_t slotCount = 0;
};

}  // namespace belmise
