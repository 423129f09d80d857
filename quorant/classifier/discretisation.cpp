/*
 * Turns gene values into item numbers and learns the cut points behind them. learnGeneCuts finds
 * each gene's entropy cut points and their information gain in parallel tasks of 64 genes, and
 * keeps only genes that have at least one cut. mostInformative then keeps the genes of highest
 * gain in table order, and the Discretisation built from them numbers each interval as one item.
 * The condition and bound methods map an item back through geneOf to its gene and interval.
 */
#include "quorant/classifier/discretisation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "quorant/classifier/entropy_cuts.h"
#include "quorant/classifier/java_numbers.h"
#include "quorant/classifier/parallel_tasks.h"

namespace quorant::classifier {

namespace {

// Descending gain; among equal gains the order is kept (a stable sort), and the gains
// compare as bits where == does not tell them apart, so that 0 and −0 keep one order.
bool moreGain(double a, double b) {
    if (a != b) return a > b;
    // Equal gains compare by bit pattern: 0 (all bits clear) ranks above −0 (sign bit set), and
    // identical bits give false both ways, so the stable sort keeps their order.
    std::int64_t aBits, bBits;
    std::memcpy(&aBits, &a, sizeof a);
    std::memcpy(&bBits, &b, sizeof b);
    return aBits > bBits;
}

// Genes whose cut points one task learns: enough to outweigh the claiming of a task.
constexpr int genesPerTask = 64;

}  // namespace

Discretisation::Discretisation(std::vector<std::string> geneNames,
                               std::vector<std::vector<double>> geneCuts)
    : genes(std::move(geneNames)), cuts(std::move(geneCuts)), firstItem(cuts.size()) {
    // Item 0 is noItem, so numbering starts at 1, and each gene takes one item more than it has
    // cuts. E.g. genes with 2 cuts and 1 cut get first items 1 and 4, covering items 1–3 and 4–5.
    int next = 1;
    for (std::size_t g = 0; g < cuts.size(); g++) {
        firstItem[g] = next;
        next += static_cast<int>(cuts[g].size()) + 1;
    }
}

int Discretisation::numItems() const {
    // With no genes only item 0 exists, so the count is 1. Otherwise it is one past the last
    // gene's top interval, 6 in the example above.
    if (genes.empty()) return 1;
    return firstItem.back() + static_cast<int>(cuts.back().size()) + 1;
}

int intervalOf(const std::vector<double>& geneCuts, double value) {
    int below = 0;
    while (below < static_cast<int>(geneCuts.size()) && geneCuts[below] < value) below++;
    return below;
}

int Discretisation::item(int keptGene, double value) const {
    // keptGene indexes the kept genes, not the genes of the training table.
    return std::isnan(value) ? noItem : firstItem[keptGene] + intervalOf(cuts[keptGene], value);
}

int Discretisation::geneOf(int item) const {
    // upper_bound finds the first gene that starts after the item, and the item belongs to the
    // gene before it. Item 0 and items from numItems on throw.
    auto after = std::upper_bound(firstItem.begin(), firstItem.end(), item);
    if (after == firstItem.begin() || item >= numItems()) {
        throw std::out_of_range("no item " + std::to_string(item));
    }
    return static_cast<int>(after - firstItem.begin()) - 1;
}

double Discretisation::lowBound(int item) const {
    int g = geneOf(item), interval = item - firstItem[g];
    // Interval 0 has no lower cut, so its bound is −∞; interval i is bounded below by cut i−1.
    return interval == 0 ? -std::numeric_limits<double>::infinity() : cuts[g][interval - 1];
}

double Discretisation::highBound(int item) const {
    int g = geneOf(item), interval = item - firstItem[g];
    // The top interval, whose number equals the gene's cut count, is open above.
    return interval == static_cast<int>(cuts[g].size()) ? std::numeric_limits<double>::infinity()
                                                        : cuts[g][interval];
}

std::string Discretisation::condition(int item) const {
    double high = highBound(item);
    // A finite top closes with "]" because a value equal to the cut belongs to this interval.
    return genes[geneOf(item)] + " in (" + boundNumber(lowBound(item)) + ", " + boundNumber(high) +
           (std::isinf(high) ? ")" : "]");
}

GeneCuts learnGeneCuts(const miners::LabelledMatrix& training, int cutDepth,
                       const miners::CallMonitor* monitor) {
    int classCount = static_cast<int>(training.classNames.size());
    int geneCount = static_cast<int>(training.genes.size());
    std::vector<std::vector<double>> cutsOf(geneCount);
    std::vector<double> gainOf(geneCount);
    auto cutGenes = [&](int task) {
        std::vector<double> values;
        std::vector<int> classes;
        // Task t covers genes 64t to 64t+63, capped at the gene count. The values and classes
        // buffers are reused from gene to gene.
        for (int g = task * genesPerTask; g < std::min(geneCount, (task + 1) * genesPerTask); g++) {
            values.clear();
            classes.clear();
            // The values hold sampleCount values per gene, one gene after another.
            const double* row = training.values.data() + static_cast<std::size_t>(g) * training.sampleCount;
            for (int s = 0; s < training.sampleCount; s++) {
                // Missing values are left out of both the cut search and the gain.
                if (std::isnan(row[s])) continue;
                values.push_back(row[s]);
                classes.push_back(training.classOf[s]);
            }
            cutsOf[g] = entropyCutPoints(values, classes, classCount, cutDepth);
            // A gene without cuts keeps a gain of 0 and is dropped below.
            if (!cutsOf[g].empty()) gainOf[g] = informationGain(values, classes, classCount, cutsOf[g]);
        }
    };
    // The task count rounds up; e.g. 130 genes give 3 tasks. A false result from runTasks is
    // treated as a cancelled training.
    bool ran = runTasks((geneCount + genesPerTask - 1) / genesPerTask, trainingThreads(), cutGenes,
                        [&] { return monitor != nullptr && monitor->cancelRequested(); });
    if (!ran) throw miners::TrainingCancelled(cancelledTraining);
    GeneCuts learnt;
    // Genes stay in table order, and each kept gene's cuts are moved out of cutsOf.
    for (int g = 0; g < geneCount; g++) {
        if (cutsOf[g].empty()) continue;
        learnt.genes.push_back(training.genes[g]);
        learnt.cuts.push_back(std::move(cutsOf[g]));
        learnt.gains.push_back(gainOf[g]);
    }
    return learnt;
}

Discretisation mostInformative(const GeneCuts& learnt, int maxGenes) {
    std::vector<int> chosen(learnt.genes.size());
    std::iota(chosen.begin(), chosen.end(), 0);
    // Indices are sorted by descending gain, with the earlier gene first among equal gains. The
    // first maxGenes are kept and then put back in table order.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](int a, int b) { return moreGain(learnt.gains[a], learnt.gains[b]); });
    // A negative maxGenes keeps none, and one above the gene count keeps all of them.
    chosen.resize(std::min<std::size_t>(chosen.size(), std::max(maxGenes, 0)));
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::string> names;
    std::vector<std::vector<double>> cuts;
    for (int i : chosen) {
        names.push_back(learnt.genes[i]);
        cuts.push_back(learnt.cuts[i]);
    }
    return Discretisation(std::move(names), std::move(cuts));
}

Discretisation learnDiscretisation(const miners::LabelledMatrix& training, int maxGenes,
                                   int cutDepth, const miners::CallMonitor* monitor) {
    return mostInformative(learnGeneCuts(training, cutDepth, monitor), maxGenes);
}

}  // namespace quorant::classifier
