/*
 * Groups trained rules by class, sorts each class's rules into the order a classifier tries them
 * and sums each class's rule weight. It then writes the model as tab-separated text: the classes
 * with their sizes, each gene's cut points, and each class's rules with support, exceptions,
 * confidence and conditions. modelText writes rulesByClass in whatever order buildModel left it.
 */
#include "rule_groups/classifier/model.h"

#include <algorithm>
#include <cstring>

#include "rule_groups/classifier/java_numbers.h"

namespace rule_groups::classifier {

namespace {

// −1, 0 or 1 as a total order of doubles: by value, and by bits where == does not tell
// them apart (−0 before 0).
int compareDoubles(double a, double b) {
    if (a < b) return -1;
    if (a > b) return 1;
    // Reached only when neither < nor > holds, as for −0 and +0. As signed 64-bit integers −0 has
    // its sign bit set and so is negative, which puts it before +0.
    std::int64_t aBits, bBits;
    std::memcpy(&aBits, &a, sizeof a);
    std::memcpy(&bBits, &b, sizeof b);
    return aBits == bBits ? 0 : aBits < bBits ? -1 : 1;
}

// Heavier first, then fewer conditions, then the items in lexicographic order.
bool triedBefore(const Rule& a, const Rule& b, int classSize) {
    // Negating both weights lets the ascending compare put the heavier rule first: weights 0.4 and
    // 0.2 give −0.4 < −0.2, so the 0.4 rule comes first.
    int byWeight = compareDoubles(-a.weight(classSize), -b.weight(classSize));
    if (byWeight != 0) return byWeight < 0;
    if (a.items.size() != b.items.size()) return a.items.size() < b.items.size();
    // std::vector's operator< compares the item ids element by element.
    return a.items < b.items;
}

}  // namespace

Model buildModel(Discretisation discretisation, std::vector<std::string> classNames,
                 std::vector<int> classSizes, const std::vector<Rule>& rules) {
    std::size_t classCount = classNames.size();
    Model model{std::move(discretisation), std::move(classNames), std::move(classSizes),
                std::vector<std::vector<Rule>>(classCount), std::vector<double>(classCount)};
    // Each rule's classIndex must lie below classCount. Each rule is copied into its class's list
    // in input order.
    for (const Rule& rule : rules) model.rulesByClass[rule.classIndex].push_back(rule);
    for (std::size_t c = 0; c < classCount; c++) {
        int classSize = model.classSizes[c];
        // Because the sort is stable, rules equal on weight, length and items keep their input
        // order.
        std::stable_sort(model.rulesByClass[c].begin(), model.rulesByClass[c].end(),
                         [&](const Rule& a, const Rule& b) { return triedBefore(a, b, classSize); });
        // The class weight is summed over the rules after sorting, in the order they are tried.
        for (const Rule& rule : model.rulesByClass[c]) model.classWeights[c] += rule.weight(classSize);
    }
    return model;
}

std::string modelText(const Model& model) {
    const Discretisation& cuts = model.discretisation;
    // These comment lines state the scoring rule for whoever reads the model; nothing here
    // computes it.
    std::string out =
        "# rule classifier: cut points per gene, then each class's rules in the order they are"
        " tried\n# a call: a rule weighs confidence x support / training samples of its class; a"
        " class scores the weight of its rules that hold plus half the weight of its rules of 2"
        " or more conditions that miss exactly one, over the weight of all its rules; the one"
        " class of highest score above 0 wins, else the class of most training samples (the"
        " first among equals); a rule's conditions must all hold\n"
        "format\tminers-rule-classifier\t1\n# class\tname\ttraining samples\n";
    for (std::size_t c = 0; c < model.classNames.size(); c++) {
        out += "class\t" + model.classNames[c] + "\t" + std::to_string(model.classSizes[c]) + "\n";
    }
    out += "# gene\tname\tcut points (a value equal to a cut falls below it)\n";
    for (int g = 0; g < cuts.geneCount(); g++) {
        out += "gene\t" + cuts.genes[g];
        // plainNumber formats each cut, and the cuts are written in their stored order.
        for (double cut : cuts.cuts[g]) out += "\t" + plainNumber(cut);
        out += "\n";
    }
    out += "# rule\tsupport\texceptions\tconfidence\tconditions\n";
    for (std::size_t c = 0; c < model.classNames.size(); c++) {
        // The count on the rules line tells a reader how many rule lines for that class follow.
        out += "rules\t" + model.classNames[c] + "\t" +
               std::to_string(model.rulesByClass[c].size()) + "\n";
        for (const Rule& rule : model.rulesByClass[c]) {
            out += "rule\t" + std::to_string(rule.support) + "\t" + std::to_string(rule.exceptions) +
                   "\t" + fixedNumber(rule.confidence(), 3);
            for (int item : rule.items) out += "\t" + cuts.condition(item);
            out += "\n";
        }
    }
    // The closing end line marks the end of the model text.
    return out + "end\n";
}

}  // namespace rule_groups::classifier
