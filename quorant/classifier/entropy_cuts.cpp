/*
 * Learns one gene's cut points by recursive minimum-entropy splitting with a description-length
 * stop, and measures the information a set of cuts gains about the class. CutSearch sorts the
 * values and their classes once. split then picks, within a range, the boundary between distinct
 * values that minimises the weighted class entropy of its two sides. It accepts that boundary only
 * when the gain passes the MDL test, and recurses into both sides up to the given depth. Each side
 * is finished before the cut between them is added, so the cuts come out ascending.
 */
#include "quorant/classifier/entropy_cuts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quorant/classifier/discretisation.h"
#include "quorant/classifier/java_numbers.h"

namespace quorant::classifier {

namespace {

double log2Of(double x) { return std::log(x) / std::log(2.0); }

// Class entropy in bits of counts over n samples: empty classes add nothing, and n of 0 gives 0.
// E.g. counts {2, 2} give 1.
double entropy(const std::vector<int>& counts, int n) {
    double sum = 0.0;
    for (int count : counts) {
        if (count > 0 && n > 0) {
            double p = static_cast<double>(count) / n;
            sum -= p * log2Of(p);
        }
    }
    return sum;
}

std::vector<int> minus(const std::vector<int>& total, const std::vector<int>& part) {
    std::vector<int> rest(total.size());
    for (std::size_t c = 0; c < total.size(); c++) rest[c] = total[c] - part[c];
    return rest;
}

// The number of classes with at least one sample, used as k in the MDL test.
int present(const std::vector<int>& counts) {
    return static_cast<int>(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
}

// Ascending with negative zero before zero, as the values were always sorted.
bool ascending(double a, double b) {
    return a < b || (a == b && std::signbit(a) && !std::signbit(b));
}

class CutSearch {
public:
    CutSearch(const std::vector<double>& values, const std::vector<int>& classes, int classCount)
        : classCount_(classCount) {
        sortByValueThenClass(values, classes);
    }

    // Cuts the sorted range [from, to) and its halves, adding kept cuts in ascending order.
    void split(int from, int to, int depth) {
        int n = to - from;
        // The recursion ends without a cut when fewer than two samples or no depth remain. A range
        // of a single class has entropy 0 and needs no cut.
        if (n < 2 || depth == 0) return;
        std::vector<int> total = countClasses(from, to);
        if (entropy(total, n) == 0.0) return;
        std::vector<int> left(classCount_), right = total, bestLeft;
        double bestEntropy = std::numeric_limits<double>::infinity();
        int bestLast = -1;
        // One pass moves each sample from the right counts to the left. A boundary is tried only
        // where the next value differs, so equal values never straddle a cut.
        for (int i = from; i < to - 1; i++) {
            left[sortedClasses_[i]]++;
            right[sortedClasses_[i]]--;
            if (sortedValues_[i] == sortedValues_[i + 1]) continue;
            int leftSize = i - from + 1;
            // The size-weighted entropy of the two sides; e.g. 4 samples split 2|2 into pure sides
            // give 0.
            double cutEntropy = (leftSize * entropy(left, leftSize) +
                                 (n - leftSize) * entropy(right, n - leftSize)) / n;
            // The strict < keeps the first of equally good boundaries, which is the lowest value.
            if (cutEntropy < bestEntropy) {
                bestEntropy = cutEntropy;
                bestLast = i;
                bestLeft = left;
            }
        }
        // The range gets no cut when all its values are equal or the best cut fails the MDL test.
        if (bestLast < 0 || !passesMdl(total, bestLeft, n, bestLast - from + 1, bestEntropy)) return;
        split(from, bestLast + 1, depth - 1);
        // The cut is placed from the last value on its left and the first value on its right.
        cuts.push_back(decimalMidpoint(sortedValues_[bestLast], sortedValues_[bestLast + 1]));
        split(bestLast + 1, to, depth - 1);
    }

    std::vector<double> cuts;

private:
    // Each class's values sorted on their own, then merged: among equal values the lower
    // class comes first. The order of equal values does not matter to the cuts, which fall
    // only between distinct values.
    void sortByValueThenClass(const std::vector<double>& values, const std::vector<int>& classes) {
        std::vector<std::vector<double>> byClass(classCount_);
        for (std::size_t i = 0; i < values.size(); i++) byClass[classes[i]].push_back(values[i]);
        for (auto& classValues : byClass) std::sort(classValues.begin(), classValues.end(), ascending);
        std::vector<std::size_t> next(classCount_);
        // Each step takes the class whose next value is smallest. Only a strictly smaller value
        // displaces an earlier class, so the lower class wins ties. The merge costs n times
        // classCount comparisons.
        for (std::size_t i = 0; i < values.size(); i++) {
            int lowest = -1;
            for (int c = 0; c < classCount_; c++) {
                if (next[c] < byClass[c].size() &&
                    (lowest < 0 || byClass[c][next[c]] < byClass[lowest][next[lowest]])) {
                    lowest = c;
                }
            }
            sortedValues_.push_back(byClass[lowest][next[lowest]++]);
            sortedClasses_.push_back(lowest);
        }
    }

    bool passesMdl(const std::vector<int>& total, const std::vector<int>& left, int n,
                   int leftSize, double cutEntropy) const {
        std::vector<int> right = minus(total, left);
        double wholeEntropy = entropy(total, n);
        double leftEntropy = entropy(left, leftSize);
        double rightEntropy = entropy(right, n - leftSize);
        int k = present(total);
        // delta = log2(3^k − 2) − (k·E − k1·E1 − k2·E2), where k, k1 and k2 count the classes
        // present in the whole range, the left side and the right side.
        double delta = log2Of(std::pow(3.0, k) - 2) -
                       (k * wholeEntropy - present(left) * leftEntropy - present(right) * rightEntropy);
        double gain = wholeEntropy - cutEntropy;
        // The cut is kept only when its gain exceeds (log2(n−1) + delta)/n. E.g. 4 samples of
        // classes 0,0,1,1 split pure give a gain of 1 and delta ≈ 0.807, so the threshold is
        // (1.585 + 0.807)/4 ≈ 0.598, and the cut is kept.
        return gain > (log2Of(n - 1) + delta) / n;
    }

    std::vector<int> countClasses(int from, int to) const {
        std::vector<int> counts(classCount_);
        for (int i = from; i < to; i++) counts[sortedClasses_[i]]++;
        return counts;
    }

    int classCount_;
    std::vector<double> sortedValues_;
    std::vector<int> sortedClasses_;
};

}  // namespace

std::vector<double> entropyCutPoints(const std::vector<double>& values,
                                     const std::vector<int>& classes, int classCount, int depth) {
    CutSearch search(values, classes, classCount);
    search.split(0, static_cast<int>(values.size()), depth);
    return search.cuts;
}

double informationGain(const std::vector<double>& values, const std::vector<int>& classes,
                       int classCount, const std::vector<double>& cuts) {
    std::vector<int> total(classCount), intervalSizes(cuts.size() + 1);
    std::vector<std::vector<int>> byInterval(cuts.size() + 1, std::vector<int>(classCount));
    for (std::size_t s = 0; s < values.size(); s++) {
        // Intervals come from intervalOf, as items do, so a value equal to a cut counts in the
        // lower interval.
        int interval = intervalOf(cuts, values[s]);
        byInterval[interval][classes[s]]++;
        intervalSizes[interval]++;
        total[classes[s]]++;
    }
    int n = static_cast<int>(values.size());
    double rest = 0;
    for (std::size_t i = 0; i < byInterval.size(); i++) {
        // rest is the size-weighted entropy within the intervals, and the gain is the class
        // entropy it removes; e.g. cuts that separate two equal classes perfectly give 1 − 0 = 1.
        rest += intervalSizes[i] * entropy(byInterval[i], intervalSizes[i]) / n;
    }
    return entropy(total, n) - rest;
}

}  // namespace quorant::classifier
