// Supervised cut points for one gene by class entropy with a minimum-description-length
// stop: recursively, the cut (decimal midpoint between adjacent distinct values) of least
// weighted class entropy, the lowest among equals, kept only while its information gain
// exceeds (log2(N − 1) + log2(3^k − 2) − (k·Ent(S) − k1·Ent(S1) − k2·Ent(S2))) / N.
#pragma once

#include <vector>

namespace quorant::classifier {

// Ascending cut points of the values (each with its class in 0 … classCount − 1), recursing
// at most depth times: 2^depth − 1 cuts at most.
std::vector<double> entropyCutPoints(const std::vector<double>& values,
                                     const std::vector<int>& classes, int classCount, int depth);

// Information gain of cutting the values at the cuts, in bits.
double informationGain(const std::vector<double>& values, const std::vector<int>& classes,
                       int classCount, const std::vector<double>& cuts);

}  // namespace quorant::classifier
