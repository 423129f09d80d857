package miners.report;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/** Ranking of clusters by size and the filter that drops redundant ones. */
public final class ClusterSelection {
    private ClusterSelection() {
    }

    /** Largest first (genes × conditions), then more conditions, then file order. */
    public static List<Cluster> rank(List<Cluster> clusters) {
        List<Cluster> ranked = new ArrayList<>(clusters);
        ranked.sort(Comparator.comparingInt(Cluster::size).reversed()
                .thenComparing(Comparator.comparingInt((Cluster c) -> c.chain().length).reversed())
                .thenComparingInt(Cluster::number));
        return ranked;
    }

    /**
     * Keeps, in rank order, each cluster whose cells (member gene × condition) overlap every
     * larger kept cluster by a Jaccard fraction of at most maxJaccard.
     */
    public static List<Cluster> dropRedundant(List<Cluster> clusters, double maxJaccard) {
        List<Cluster> kept = new ArrayList<>();
        List<int[][]> keptSets = new ArrayList<>();
        for (Cluster cluster : rank(clusters)) {
            int[][] sets = {cluster.sortedGenes(), cluster.sortedConditions()};
            boolean redundant = false;
            for (int k = 0; k < kept.size() && !redundant; k++) {
                redundant = jaccard(sets, keptSets.get(k)) > maxJaccard;
            }
            if (!redundant) {
                kept.add(cluster);
                keptSets.add(sets);
            }
        }
        return kept;
    }

    /** Shared cells over cells of either cluster; a cluster's cells are genes × conditions. */
    static double jaccard(int[][] a, int[][] b) {
        long shared = (long) common(a[0], b[0]) * common(a[1], b[1]);
        long union = (long) a[0].length * a[1].length + (long) b[0].length * b[1].length - shared;
        return union == 0 ? 0 : (double) shared / union;
    }

    private static int common(int[] sortedA, int[] sortedB) {
        int count = 0;
        for (int i = 0, j = 0; i < sortedA.length && j < sortedB.length;) {
            if (sortedA[i] < sortedB[j]) {
                i++;
            } else if (sortedA[i] > sortedB[j]) {
                j++;
            } else {
                count++;
                i++;
                j++;
            }
        }
        return count;
    }
}
