/*
 * Turns a sample's item ids into one flag per item, scores each class by how far the flags bear
 * out that class's rules, and picks a class. A unique best class above 0 also gets the list of its
 * fired rules: those that hold fully or, when none does, those that miss one item. With no single
 * winner the largest class stands in, and the scores are reported as 0.
 */
#include "quorant/classifier/prediction.h"

#include <algorithm>

namespace quorant::classifier {

namespace {

// The share of its weight that a rule missing one item of the sample counts with.
constexpr double partialWeight = 0.5;

int missingItems(const Rule& rule, const std::vector<char>& holds) {
    int missing = 0;
    // holds has one entry per item id, so every rule item must be below numItems.
    for (int item : rule.items) missing += holds[item] ? 0 : 1;
    return missing;
}

std::vector<double> classScores(const Model& model, const std::vector<char>& holds) {
    std::vector<double> scores(model.classNames.size());
    for (std::size_t c = 0; c < scores.size(); c++) {
        double borneOut = 0;
        for (const Rule& rule : model.rulesByClass[c]) {
            int missing = missingItems(rule, holds);
            // A rule of three items that misses one counts 0.5 of its weight; a one-item rule that
            // misses its item, or any rule that misses two, counts nothing.
            double share = missing == 0 ? 1 : missing == 1 && rule.items.size() > 1 ? partialWeight : 0;
            borneOut += share * rule.weight(model.classSizes[c]);
        }
        // A class weight of 0 or less gives the class a score of 0 rather than a division by it.
        scores[c] = model.classWeights[c] > 0 ? borneOut / model.classWeights[c] : 0;
    }
    return scores;
}

// The classes of the highest score, when it is above 0.
std::vector<int> bestClasses(const std::vector<double>& scores) {
    double top = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    std::vector<int> best;
    // A top of 0 gives an empty list, which predictItems treats as no winner.
    if (top == 0) return best;
    for (std::size_t c = 0; c < scores.size(); c++) {
        if (scores[c] == top) best.push_back(static_cast<int>(c));
    }
    return best;
}

// The class's rules that miss `missing` items of the sample (0: hold), in order.
std::vector<int> rulesMissing(const Model& model, int missing, int classIndex,
                              const std::vector<char>& holds) {
    std::vector<int> found;
    const auto& rules = model.rulesByClass[classIndex];
    for (std::size_t r = 0; r < rules.size(); r++) {
        if (missingItems(rules[r], holds) == missing &&
            static_cast<int>(rules[r].items.size()) > missing) {
            found.push_back(static_cast<int>(r));
        }
    }
    return found;
}

int largestClass(const Model& model, std::vector<int> candidates) {
    if (candidates.empty()) {
        for (std::size_t c = 0; c < model.classNames.size(); c++) candidates.push_back(static_cast<int>(c));
    }
    int chosen = candidates[0];
    for (int c : candidates) {
        // The strict comparison keeps the earliest of equal sizes: sizes 10, 12 and 12 choose
        // class 1.
        if (model.classSizes[c] > model.classSizes[chosen]) chosen = c;
    }
    return chosen;
}

}  // namespace

miners::SamplePrediction predictItems(const Model& model, const std::vector<int>& sampleItems) {
    using Decision = miners::SamplePrediction::Decision;
    std::vector<char> holds(model.discretisation.numItems());
    miners::SamplePrediction p;
    for (int item : sampleItems) {
        // A missing gene sets no item, so no rule item of that gene holds.
        if (item == noItem) {
            p.missingGenes++;
        } else {
            holds[item] = 1;
        }
    }
    p.scores = classScores(model, holds);
    std::vector<int> best = bestClasses(p.scores);
    // Both no winner and a tie of several classes fall back.
    if (best.size() != 1) {
        p.predictedClass = largestClass(model, best);
        p.decision = Decision::fallback;
        std::fill(p.scores.begin(), p.scores.end(), 0.0);
        return p;
    }
    p.predictedClass = best[0];
    p.firedRules = rulesMissing(model, 0, best[0], holds);
    p.decision = Decision::rules;
    // A unique best class with no fully holding rule got its score from rules that miss one item,
    // so those rules are listed.
    if (p.firedRules.empty()) {
        p.firedRules = rulesMissing(model, 1, best[0], holds);
        p.decision = Decision::partial;
    }
    return p;
}

}  // namespace quorant::classifier
