package miners.report;

import java.util.Arrays;
import java.util.Comparator;
import java.util.stream.IntStream;

/**
 * Each family's empirical false discovery rate: among the clusters at least as large (genes ×
 * conditions) and at least as coherent as its representative, the mean number the shuffled
 * copies give over the number the real data gives (at most 1). The real count holds the
 * representative itself, so it is never 0.
 */
final class EmpiricalFdr {
    /** Coherence values this close count as equal (they are sums of rounded products). */
    private static final double TIE = 1e-9;

    private EmpiricalFdr() {
    }

    /** @return the FDR of each query (cells, coherence), in query order */
    static double[] of(int[] realCells, double[] realCoherence, ShuffledSearches nulls,
            int[] queryCells, double[] queryCoherence) {
        long[] real = atLeast(realCells, realCoherence, queryCells, queryCoherence);
        long[] shuffled = new long[queryCells.length];
        for (int copy = 0; copy < nulls.copies(); copy++) {
            long[] found = atLeast(nulls.cells[copy], nulls.coherence[copy], queryCells,
                    queryCoherence);
            for (int q = 0; q < found.length; q++) {
                shuffled[q] += found[q];
            }
        }
        double[] fdr = new double[queryCells.length];
        for (int q = 0; q < fdr.length; q++) {
            fdr[q] = Math.min(1, shuffled[q] / (double) nulls.copies() / Math.max(1, real[q]));
        }
        return fdr;
    }

    /**
     * For each query, the points with cells and coherence at least the query's: queries and
     * points taken by falling size, the points' coherence counted in a Fenwick tree over
     * their coherence ranks (highest first).
     */
    static long[] atLeast(int[] cells, double[] coherence, int[] queryCells,
            double[] queryCoherence) {
        double[] descending = Arrays.stream(coherence).map(c -> -c).sorted().toArray();
        long[] tree = new long[descending.length + 1];
        Integer[] points = byFallingCells(cells);
        Integer[] queries = byFallingCells(queryCells);
        long[] counts = new long[queryCells.length];
        int next = 0;
        for (int q : queries) {
            for (; next < points.length && cells[points[next]] >= queryCells[q]; next++) {
                int place = rank(descending, coherence[points[next]] + TIE);
                for (int i = place + 1; i < tree.length; i += i & -i) {
                    tree[i]++;
                }
            }
            // points of coherence >= the query's lie in the first `upTo` ranks
            int upTo = rank(descending, queryCoherence[q] - TIE);
            long count = 0;
            for (int i = upTo; i > 0; i -= i & -i) {
                count += tree[i];
            }
            counts[q] = count;
        }
        return counts;
    }

    /** The number of ranks holding a coherence above {@code value}. */
    private static int rank(double[] negatedAscending, double value) {
        int low = 0;
        int high = negatedAscending.length;
        while (low < high) {
            int middle = (low + high) >>> 1;
            if (negatedAscending[middle] < -value) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return low;
    }

    private static Integer[] byFallingCells(int[] cells) {
        Integer[] order = IntStream.range(0, cells.length).boxed().toArray(Integer[]::new);
        Arrays.sort(order, Comparator.comparingInt(i -> -cells[i]));
        return order;
    }
}
