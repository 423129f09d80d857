// Cut points per gene and the items they make: every interval of a kept gene is one item,
// numbered from 1 gene by gene, intervals from low to high. A value equal to a cut falls in
// the lower interval; a missing value (NaN) makes no item.
#pragma once

#include <string>
#include <vector>

#include "miners/rule_classifier.h"

namespace quorant::classifier {

constexpr int noItem = 0;

struct Discretisation {
    std::vector<std::string> genes;
    std::vector<std::vector<double>> cuts;  // each kept gene's cut points, ascending
    std::vector<int> firstItem;             // the item of each gene's lowest interval

    Discretisation(std::vector<std::string> genes, std::vector<std::vector<double>> cuts);
    int geneCount() const { return static_cast<int>(genes.size()); }
    // One more than the largest item id.
    int numItems() const;
    int item(int keptGene, double value) const;
    int geneOf(int item) const;
    // The item as a condition: "G in (low, high]", ")" for an open top.
    std::string condition(int item) const;
    double lowBound(int item) const;
    double highBound(int item) const;
};

// The interval of value among ascending cuts: the number of cuts below it.
int intervalOf(const std::vector<double>& cuts, double value);

// The genes that have cut points, in table order, with their cuts and the information the
// cuts gain about the class.
struct GeneCuts {
    std::vector<std::string> genes;
    std::vector<std::vector<double>> cuts;
    std::vector<double> gains;
};

// Learns every gene's cut points on the training's threads. Throws miners::TrainingCancelled
// once the monitor (when there is one) asks.
GeneCuts learnGeneCuts(const miners::LabelledMatrix& training, int cutDepth,
                       const miners::CallMonitor* monitor = nullptr);

// The maxGenes genes whose cuts gain the most (the earlier gene among equals), in table order.
Discretisation mostInformative(const GeneCuts& learnt, int maxGenes);

// The two steps above in one.
Discretisation learnDiscretisation(const miners::LabelledMatrix& training, int maxGenes,
                                   int cutDepth, const miners::CallMonitor* monitor = nullptr);

}  // namespace quorant::classifier
