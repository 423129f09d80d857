/*
 * Turns mined rules into a classifier model and writes its text file. buildModel groups the rules
 * by class and sorts each class heaviest first, breaking ties by fewer conditions and then item
 * order. It can cut each list short, and it sums what is left into classWeights. pooledRules and
 * withoutUnusedGenes move rule item ids from one Discretisation to another, keeping each item's
 * offset within its gene, and feed the result back through buildModel. modelText and describeRule
 * print a model using the Discretisation's condition text and the java_numbers formatting.
 */
#include "quorant/classifier/model.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "quorant/classifier/java_numbers.h"

namespace quorant::classifier {

namespace {

// −1, 0 or 1 as a total order of doubles: by value, and by bits where == does not tell
// them apart (−0 before 0).
int compareDoubles(double a, double b) {
    // Values that are neither less nor greater, such as −0 and 0, fall through to their bits read
    // as signed 64-bit integers; −0 has the sign bit set, so it reads as negative and sorts first.
    if (a < b) return -1;
    if (a > b) return 1;
    std::int64_t aBits, bBits;
    std::memcpy(&aBits, &a, sizeof a);
    std::memcpy(&bBits, &b, sizeof b);
    return aBits == bBits ? 0 : aBits < bBits ? -1 : 1;
}

// Heavier first, then fewer conditions, then the items in lexicographic order.
bool triedBefore(const Rule& a, const Rule& b, int classSize) {
    // Negating the weights puts heavier rules first. Support 8, exceptions 2 and class size 20
    // weigh 0.8 × 8 / 20 = 0.32, and −0.32 < −0.25 places that rule before one weighing 0.25.
    int byWeight = compareDoubles(-a.weight(classSize), -b.weight(classSize));
    if (byWeight != 0) return byWeight < 0;
    if (a.items.size() != b.items.size()) return a.items.size() < b.items.size();
    return a.items < b.items;
}

}  // namespace

Model buildModel(Discretisation discretisation, std::vector<std::string> classNames,
                 std::vector<int> classSizes, const std::vector<Rule>& rules,
                 int maxRulesPerClass) {
    std::size_t classCount = classNames.size();
    Model model{std::move(discretisation), std::move(classNames), std::move(classSizes),
                std::vector<std::vector<Rule>>(classCount), std::vector<double>(classCount)};
    // Each rule's classIndex must be below the number of class names, because it indexes
    // rulesByClass directly.
    for (const Rule& rule : rules) model.rulesByClass[rule.classIndex].push_back(rule);
    for (std::size_t c = 0; c < classCount; c++) {
        int classSize = model.classSizes[c];
        // The sort is stable, so rules that compare equal keep their input order.
        std::stable_sort(model.rulesByClass[c].begin(), model.rulesByClass[c].end(),
                         [&](const Rule& a, const Rule& b) { return triedBefore(a, b, classSize); });
        std::vector<Rule>& kept = model.rulesByClass[c];
        // A maxRulesPerClass of zero or less keeps every rule; classWeights then sums only the
        // rules that remain.
        if (maxRulesPerClass > 0 && kept.size() > static_cast<std::size_t>(maxRulesPerClass)) {
            kept.erase(kept.begin() + maxRulesPerClass, kept.end());
        }
        for (const Rule& rule : kept) model.classWeights[c] += rule.weight(classSize);
    }
    return model;
}

std::vector<Rule> pooledRules(const std::vector<Model>& models, const Discretisation& pooled) {
    std::map<std::string, int> pooledGene;
    // Maps gene names to pooled indexes. at throws std::out_of_range for a model gene that pooled
    // lacks.
    for (int g = 0; g < pooled.geneCount(); g++) pooledGene[pooled.genes[g]] = g;
    std::set<std::pair<int, std::vector<int>>> seen;
    std::vector<Rule> rules;
    for (const Model& model : models) {
        const Discretisation& own = model.discretisation;
        for (const auto& classRules : model.rulesByClass) {
            for (Rule rule : classRules) {
                for (int& item : rule.items) {
                    int gene = own.geneOf(item);
                    int pooledFirst = pooled.firstItem[pooledGene.at(own.genes[gene])];
                    // Keeps the item's offset within its gene: if the gene's items start at 10 in
                    // the model and at 4 in pooled, item 12 becomes 6.
                    item = pooledFirst + item - own.firstItem[gene];
                }
                // The pooled gene order can differ from the model's, so the items are sorted again
                // before the duplicate check.
                std::sort(rule.items.begin(), rule.items.end());
                // The first model that holds a given class and item set supplies its support and
                // exceptions; later copies are skipped.
                if (seen.emplace(rule.classIndex, rule.items).second) {
                    rules.push_back(std::move(rule));
                }
            }
        }
    }
    return rules;
}

Model withoutUnusedGenes(const Model& model) {
    const Discretisation& cuts = model.discretisation;
    // −1 marks an unused gene and 0 a used one; the used genes then get new indexes in gene order,
    // so genes A, B, C with only A and C used give {0, −1, 1}.
    std::vector<int> keptAs(cuts.geneCount(), -1);
    for (const auto& rules : model.rulesByClass) {
        for (const Rule& rule : rules) {
            for (int item : rule.items) keptAs[cuts.geneOf(item)] = 0;
        }
    }
    std::vector<std::string> genes;
    std::vector<std::vector<double>> geneCuts;
    for (int g = 0; g < cuts.geneCount(); g++) {
        if (keptAs[g] < 0) continue;
        keptAs[g] = static_cast<int>(genes.size());
        genes.push_back(cuts.genes[g]);
        geneCuts.push_back(cuts.cuts[g]);
    }
    Discretisation kept(std::move(genes), std::move(geneCuts));
    std::vector<Rule> rules;
    for (const auto& classRules : model.rulesByClass) {
        for (Rule rule : classRules) {
            for (int& item : rule.items) {
                int gene = cuts.geneOf(item);
                item = kept.firstItem[keptAs[gene]] + item - cuts.firstItem[gene];
            }
            rules.push_back(std::move(rule));
        }
    }
    // The model is rebuilt with no rule cap. Renumbering keeps the item order within each rule, so
    // the stable re-sort leaves every class's rules in their earlier order.
    return buildModel(std::move(kept), model.classNames, model.classSizes, rules);
}

std::string modelText(const Model& model) {
    const Discretisation& cuts = model.discretisation;
    std::string out =
        "# rule classifier: cut points per gene, then each class's rules in the order they are"
        " tried, numbered from 1 through the file, each under a comment that reads it with its"
        " conditions and-joined\n"
        "# a call: a rule weighs confidence x support / training samples of its class; a class"
        " scores the weight of its rules that hold plus half the weight of its rules of 2 or more"
        " conditions that miss exactly one, over the weight of all its rules; the one class of"
        " highest score above 0 wins, else the class of most training samples (the first among"
        " equals); a rule's conditions must all hold\n"
        "format\tminers-rule-classifier\t1\n# class\tname\ttraining samples\n";
    for (std::size_t c = 0; c < model.classNames.size(); c++) {
        out += "class\t" + model.classNames[c] + "\t" + std::to_string(model.classSizes[c]) + "\n";
    }
    out += "# gene\tname\tcut points (a value equal to a cut falls below it)\n";
    for (int g = 0; g < cuts.geneCount(); g++) {
        out += "gene\t" + cuts.genes[g];
        for (double cut : cuts.cuts[g]) out += "\t" + plainNumber(cut);
        out += "\n";
    }
    out += "# rule\tsupport\texceptions\tconfidence\tconditions\n";
    // number keeps counting across classes, so each rule's number is unique in the file.
    int number = 0;
    for (std::size_t c = 0; c < model.classNames.size(); c++) {
        out += "rules\t" + model.classNames[c] + "\t" +
               std::to_string(model.rulesByClass[c].size()) + "\n";
        for (const Rule& rule : model.rulesByClass[c]) {
            // Loaders take every field of a rule line after its confidence for a condition,
            // so the and-joined form goes on a comment line, which every loader skips.
            out += "# rule " + std::to_string(++number) + ": " + describeRule(model, rule) + "\n";
            out += "rule\t" + std::to_string(rule.support) + "\t" + std::to_string(rule.exceptions) +
                   "\t" + fixedNumber(rule.confidence(), 3);
            for (int item : rule.items) out += "\t" + cuts.condition(item);
            out += "\n";
        }
    }
    return out + "end\n";
}

std::string describeRule(const Model& model, const Rule& rule) {
    std::string text;
    for (int item : rule.items) {
        text += (text.empty() ? "" : " and ") + model.discretisation.condition(item);
    }
    // For class A this ends as " => A (confidence 0.813, support 13)"; a rule without items is
    // this ending alone.
    return text + " => " + model.classNames[rule.classIndex] + " (confidence " +
           fixedNumber(rule.confidence(), 3) + ", support " + std::to_string(rule.support) + ")";
}

}  // namespace quorant::classifier
