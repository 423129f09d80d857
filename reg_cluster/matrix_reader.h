// Reading the expression matrix and indexing each gene's conditions by value.
#pragma once

#include <cstdint>

// One place in a gene's value order, lowest value first.
struct PositionEntry {
    int16_t cond;  // condition standing at this position
    int16_t up;    // higher position this one links to, or -1
    int16_t down;  // lower position linking to this one, or -1
};

struct GeneRegulationIndex {
    int16_t* rank;             // rank[c]: position of condition c
    PositionEntry* positions;  // numConditions entries
};

// Fills ETB, geneRange and TB from the data file and allocates BaseDif, echoing the header
// once per pass. On bad input prints one "Error: ..." line, releases what it made and
// answers false.
bool readMatrix();

// Frees what readMatrix made; safe on a partly built or empty matrix.
void releaseMatrix();

void sortConditionsByValue(int16_t* idx, int32_t count, const float* values);

// Lowest position rising from p by at least the threshold share of the gene's range, or -1.
int16_t upStep(int32_t gene, int32_t p);
// Highest position lying that far below p, or -1.
int16_t downStep(int32_t gene, int32_t p);
