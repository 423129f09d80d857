// Reading the expression matrix and indexing each gene's conditions by value.
#pragma once

#include <cstdint>
#include <cstdio>

#include "belmise/tables.h"

namespace belmise {

// Fills the matrix's values, gene ranges and value order from the data file, echoing the
// header on out once per pass. On bad input prints one "Error: ..." line there, answers
// false and leaves the matrix as it was; what it had made goes with it.
bool readMatrix(const ClusteringArguments& args, FILE* out, ExpressionMatrix* matrix);

// Fills the matrix from numGenes rows of numConditions values held in memory, row after row.
void matrixFromValues(const ClusteringArguments& args, const double* values,
                      ExpressionMatrix* matrix);

void sortConditionsByValue(int16_t* conditions, int32_t count, const float* values);

// Lowest position rising from p by at least the threshold share of the gene's range, or -1.
inline int16_t upStep(const ExpressionMatrix& matrix, int32_t gene, int32_t p) {
    return p < matrix.numConditions ? matrix.valueOrder[gene].positions[p].stepUp : -1;
}

// Highest position lying that far below p, or -1.
inline int16_t downStep(const ExpressionMatrix& matrix, int32_t gene, int32_t p) {
    return p >= 0 ? matrix.valueOrder[gene].positions[p].stepDown : -1;
}

}  // namespace belmise
