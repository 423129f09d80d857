package miners.classify;

import java.math.BigDecimal;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;

/**
 * Supervised cut points for one gene by class entropy with a minimum-description-length
 * stop: recursively, the cut (midpoint between adjacent distinct values) of least weighted
 * class entropy, the lowest among equals, kept only while its information gain exceeds
 * (log2(N − 1) + log2(3^k − 2) − (k·Ent(S) − k1·Ent(S1) − k2·Ent(S2))) / N.
 */
final class EntropyCuts {
    private final double[] sortedValues;
    private final int[] sortedClasses;
    private final int classCount;
    private final List<Double> cuts = new ArrayList<>();

    /**
     * Sorts each class's values on its own and merges them: primitive sorts, and the order of
     * equal values does not matter, since cuts fall only between distinct values.
     */
    private EntropyCuts(double[] values, int[] classes, int classCount) {
        double[][] byClass = new double[classCount][];
        for (int c = 0; c < classCount; c++) {
            int classIndex = c;
            byClass[c] = IntStream.range(0, values.length).filter(i -> classes[i] == classIndex)
                    .mapToDouble(i -> values[i]).sorted().toArray();
        }
        sortedValues = new double[values.length];
        sortedClasses = new int[values.length];
        int[] next = new int[classCount];
        for (int i = 0; i < values.length; i++) {
            int lowest = -1;
            for (int c = 0; c < classCount; c++) {
                if (next[c] < byClass[c].length && (lowest < 0
                        || byClass[c][next[c]] < byClass[lowest][next[lowest]])) {
                    lowest = c;
                }
            }
            sortedValues[i] = byClass[lowest][next[lowest]++];
            sortedClasses[i] = lowest;
        }
        this.classCount = classCount;
    }

    /** Ascending cut points of the values, each value with its class in 0 … classCount − 1. */
    static double[] cutPoints(double[] values, int[] classes, int classCount) {
        return cutPoints(values, classes, classCount, Integer.MAX_VALUE);
    }

    /**
     * The cut points, recursing at most {@code depth} times: the best cut, then at most one
     * in each half, and so on (2^depth − 1 cuts at most).
     */
    static double[] cutPoints(double[] values, int[] classes, int classCount, int depth) {
        EntropyCuts search = new EntropyCuts(values, classes, classCount);
        search.split(0, values.length, depth);
        return search.cuts.stream().mapToDouble(Double::doubleValue).toArray();
    }

    /** Cuts the sorted range [from, to) and its halves, adding kept cuts in ascending order. */
    private void split(int from, int to, int depth) {
        int n = to - from;
        if (n < 2 || depth == 0) {
            return;
        }
        int[] total = countClasses(from, to);
        double wholeEntropy = entropy(total, n);
        if (wholeEntropy == 0.0) {
            return;
        }
        int[] left = new int[classCount];
        int[] bestLeft = null;
        double bestEntropy = Double.POSITIVE_INFINITY;
        int bestLast = -1;
        for (int i = from; i < to - 1; i++) {
            left[sortedClasses[i]]++;
            if (sortedValues[i] == sortedValues[i + 1]) {
                continue;
            }
            int leftSize = i - from + 1;
            double cutEntropy = (leftSize * entropy(left, leftSize)
                    + (n - leftSize) * entropy(minus(total, left), n - leftSize)) / n;
            if (cutEntropy < bestEntropy) {
                bestEntropy = cutEntropy;
                bestLast = i;
                bestLeft = left.clone();
            }
        }
        if (bestLast < 0 || !passesMdl(total, bestLeft, n, bestLast - from + 1, bestEntropy)) {
            return;
        }
        split(from, bestLast + 1, depth - 1);
        cuts.add(midpoint(sortedValues[bestLast], sortedValues[bestLast + 1]));
        split(bestLast + 1, to, depth - 1);
    }

    /**
     * The decimal midpoint of two values as written in the data (their shortest decimal
     * forms), so that the cut reads as one more digit at most: 842.305, never
     * 842.3050000000001.
     */
    static double midpoint(double low, double high) {
        return new BigDecimal(Double.toString(low)).add(new BigDecimal(Double.toString(high)))
                .divide(BigDecimal.valueOf(2)).doubleValue();
    }

    /** Information gain of cutting the values at the given cuts, in bits. */
    static double gain(double[] values, int[] classes, int classCount, double[] cuts) {
        int[] total = new int[classCount];
        int[][] byInterval = new int[cuts.length + 1][classCount];
        int[] intervalSizes = new int[cuts.length + 1];
        for (int s = 0; s < values.length; s++) {
            int interval = Discretisation.interval(cuts, values[s]);
            byInterval[interval][classes[s]]++;
            intervalSizes[interval]++;
            total[classes[s]]++;
        }
        double rest = 0;
        for (int i = 0; i < byInterval.length; i++) {
            rest += intervalSizes[i] * entropy(byInterval[i], intervalSizes[i]) / values.length;
        }
        return entropy(total, values.length) - rest;
    }

    private boolean passesMdl(int[] total, int[] left, int n, int leftSize, double cutEntropy) {
        int[] right = minus(total, left);
        double wholeEntropy = entropy(total, n);
        double leftEntropy = entropy(left, leftSize);
        double rightEntropy = entropy(right, n - leftSize);
        int k = present(total);
        double delta = log2(Math.pow(3, k) - 2)
                - (k * wholeEntropy - present(left) * leftEntropy - present(right) * rightEntropy);
        double gain = wholeEntropy - cutEntropy;
        return gain > (log2(n - 1) + delta) / n;
    }

    private int[] countClasses(int from, int to) {
        int[] counts = new int[classCount];
        for (int i = from; i < to; i++) {
            counts[sortedClasses[i]]++;
        }
        return counts;
    }

    private static int[] minus(int[] total, int[] part) {
        int[] rest = new int[total.length];
        for (int c = 0; c < total.length; c++) {
            rest[c] = total[c] - part[c];
        }
        return rest;
    }

    private static int present(int[] counts) {
        int classes = 0;
        for (int count : counts) {
            classes += count > 0 ? 1 : 0;
        }
        return classes;
    }

    static double entropy(int[] counts, int n) {
        double sum = 0.0;
        for (int count : counts) {
            if (count > 0 && n > 0) {
                double p = (double) count / n;
                sum -= p * log2(p);
            }
        }
        return sum;
    }

    private static double log2(double x) {
        return Math.log(x) / Math.log(2);
    }
}
