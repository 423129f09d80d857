// The trained classifier: cut points, classes, and each class's rules in the order they are
// tried, heaviest first; and the model file that holds it as text a person reads.
#pragma once

#include <string>
#include <vector>

#include "quorant/classifier/discretisation.h"

namespace quorant::classifier {

// When every item holds in a sample, the sample votes for the class with the rule's weight.
// Support and exceptions count the training samples of the rule's class, and of other
// classes, that hold every item.
struct Rule {
    int classIndex;
    std::vector<int> items;  // ascending item ids
    int support;
    int exceptions;

    double confidence() const { return static_cast<double>(support) / (support + exceptions); }
    // Confidence × the share of its class's training samples that satisfy it.
    double weight(int classSize) const { return confidence() * support / classSize; }
};

struct Model {
    Discretisation discretisation;
    std::vector<std::string> classNames;
    std::vector<int> classSizes;
    std::vector<std::vector<Rule>> rulesByClass;  // heaviest first, then fewer conditions
    std::vector<double> classWeights;             // the summed weight of each class's rules
};

// Orders each class's rules and sums their weights. maxRulesPerClass > 0 keeps only that
// many of each class's rules, the first in that order: those that weigh most in the vote.
Model buildModel(Discretisation discretisation, std::vector<std::string> classNames,
                 std::vector<int> classSizes, const std::vector<Rule>& rules,
                 int maxRulesPerClass = 0);

// The rules of several models, each rule once per class, in the order of the models and
// of their rules; their items renumbered to `pooled`, which holds every gene of the models
// with the same cut points.
std::vector<Rule> pooledRules(const std::vector<Model>& models, const Discretisation& pooled);

// The model without the genes that none of its rules uses, its items numbered anew: what is
// left of the genes once the rule budget dropped rules, or that no short rule drew on.
Model withoutUnusedGenes(const Model& model);

// The model file's text.
std::string modelText(const Model& model);

// The rule as text: its conditions with gene names, and-joined, its class and training figures.
std::string describeRule(const Model& model, const Rule& rule);

}  // namespace quorant::classifier
