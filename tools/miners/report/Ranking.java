package miners.report;

import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.IntStream;
import miners.RegCluster;

/**
 * The orders the report can rank clusters in. Ties go to the larger cluster, then the longer
 * chain, then the earlier place in the result file.
 */
public enum Ranking {
    /** Cells covered (member genes × chain conditions), larger first. */
    SIZE,
    /** Coherence z-score against the random background, higher first. */
    SCORE,
    /** The mean of a cluster's places in the two orders above, smaller first. */
    BOTH;

    /** What the order is, for the page. */
    public String description() {
        return this == SIZE ? "size (the representative's genes × conditions), largest first"
                : this == SCORE ? "the representative's coherence z against random genes on"
                        + " its chain, highest first"
                : "the mean of the representative's places by size and by coherence z";
    }

    /** The clusters' places in the result file (from 0), best first. */
    public int[] order(List<RegCluster> clusters, Coherence.Score[] scores) {
        int[] cells = new int[clusters.size()];
        int[] chainLength = new int[clusters.size()];
        for (int i = 0; i < cells.length; i++) {
            cells[i] = clusters.get(i).cells();
            chainLength[i] = clusters.get(i).conditions();
        }
        Comparator<Integer> bySize = Comparator.comparingInt((Integer i) -> -cells[i])
                .thenComparingInt(i -> -chainLength[i]).thenComparingInt(i -> i);
        Comparator<Integer> byScore = Comparator.comparingDouble((Integer i) -> -scores[i].z)
                .thenComparing(bySize);
        if (this == SIZE) {
            return sorted(cells.length, bySize);
        }
        if (this == SCORE) {
            return sorted(cells.length, byScore);
        }
        int[] placeSum = new int[cells.length];
        for (Comparator<Integer> order : List.of(bySize, byScore)) {
            int[] ordered = sorted(cells.length, order);
            for (int place = 0; place < ordered.length; place++) {
                placeSum[ordered[place]] += place;
            }
        }
        return sorted(cells.length, Comparator.comparingInt((Integer i) -> placeSum[i])
                .thenComparing(bySize));
    }

    private static int[] sorted(int count, Comparator<Integer> order) {
        Integer[] numbers = IntStream.range(0, count).boxed().toArray(Integer[]::new);
        Arrays.sort(numbers, order);
        return Arrays.stream(numbers).mapToInt(Integer::intValue).toArray();
    }
}
