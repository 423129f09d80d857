package miners.report;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import miners.RegCluster;

/**
 * Families of near-copies. Clusters are taken in rank order; a cluster joins the family of
 * the best-ranked representative it nearly copies, and otherwise becomes the representative
 * of a new family. A cluster nearly copies a representative when
 * <ul>
 * <li>its chain starts with the same two conditions, in the same order, and the two share
 * more than half the member genes of the smaller of them, or</li>
 * <li>their cells (member genes × chain conditions) overlap by a Jaccard fraction (shared
 * cells over the cells of either) above {@code maxJaccard}.</li>
 * </ul>
 * So no two representatives share both their first two conditions and more than half the
 * genes of either. As cells shared over cells of either can be no more than conditions
 * shared over the longer chain, only representatives sharing enough conditions are compared:
 * they are found through an index from each condition, and each pair of conditions, to the
 * representatives whose chain holds them (pairs when a near-copy must share two conditions).
 */
public final class Families {
    private final List<int[]> members = new ArrayList<>();
    private final int[] familyOf;

    /**
     * @param clusters the clusters in result-file order
     * @param rankOrder their places in the result file, best first
     */
    public Families(List<RegCluster> clusters, int[] rankOrder, double maxJaccard) {
        familyOf = new int[clusters.size()];
        Map<Long, IntList> representativesOf = new HashMap<>();
        List<int[]> representativeGenes = new ArrayList<>();
        List<int[]> representativeChains = new ArrayList<>();
        List<IntList> familyMembers = new ArrayList<>();
        boolean[] seen = new boolean[16];
        IntList candidates = new IntList();
        for (int number : rankOrder) {
            RegCluster cluster = clusters.get(number);
            int[] genes = Analysis.members(cluster);
            Arrays.sort(genes);
            int[] chain = cluster.chain();
            if (seen.length <= familyMembers.size()) {
                seen = Arrays.copyOf(seen, 2 * seen.length);
            }
            boolean byPairs = chain.length >= 2 && maxJaccard * chain.length >= 1;
            for (long key : keys(chain, byPairs)) {
                IntList holding = representativesOf.getOrDefault(key, IntList.EMPTY);
                for (int i = 0; i < holding.size; i++) {
                    if (!seen[holding.items[i]]) {
                        seen[holding.items[i]] = true;
                        candidates.add(holding.items[i]);
                    }
                }
            }
            int joined = familyMembers.size();
            for (int i = 0; i < candidates.size; i++) {
                int family = candidates.items[i];
                seen[family] = false;
                if (family < joined && nearCopy(genes, chain, representativeGenes.get(family),
                        representativeChains.get(family), maxJaccard)) {
                    joined = family;
                }
            }
            candidates.size = 0;
            if (joined == familyMembers.size()) {
                familyMembers.add(new IntList());
                representativeGenes.add(genes);
                representativeChains.add(chain);
                for (boolean pairs : new boolean[] {false, true}) {
                    for (long key : keys(chain, pairs)) {
                        representativesOf.computeIfAbsent(key, k -> new IntList()).add(joined);
                    }
                }
            }
            familyMembers.get(joined).add(number);
            familyOf[number] = joined;
        }
        for (IntList family : familyMembers) {
            members.add(Arrays.copyOf(family.items, family.size));
        }
    }

    /** The index keys of a chain: each condition c as (c, c), or each pair a < b as (a, b). */
    private static long[] keys(int[] chain, boolean pairs) {
        int[] sorted = chain.clone();
        Arrays.sort(sorted);
        long[] keys = new long[pairs ? sorted.length * (sorted.length - 1) / 2 : sorted.length];
        int next = 0;
        for (int a = 0; a < sorted.length; a++) {
            for (int b = pairs ? a + 1 : a; b < (pairs ? sorted.length : a + 1); b++) {
                keys[next++] = ((long) sorted[a] << 32) | sorted[b];
            }
        }
        return keys;
    }

    static boolean sameStart(int[] chain, int[] otherChain) {
        return chain.length >= 2 && otherChain.length >= 2
                ? chain[0] == otherChain[0] && chain[1] == otherChain[1]
                : chain[0] == otherChain[0] && chain.length == otherChain.length;
    }

    /** Whether the cluster nearly copies the representative; the genes ascending. */
    static boolean nearCopy(int[] sortedGenes, int[] chain, int[] otherGenes, int[] otherChain,
            double maxJaccard) {
        int sharedConditions = 0;
        for (int c : chain) {
            for (int d : otherChain) {
                sharedConditions += c == d ? 1 : 0;
            }
        }
        boolean sameStart = sameStart(chain, otherChain);
        long cellsOfBoth = (long) sortedGenes.length * chain.length
                + (long) otherGenes.length * otherChain.length;
        // the most cells they can share: all genes of the smaller one, on the shared conditions
        long mostShared = (long) Math.min(sortedGenes.length, otherGenes.length) * sharedConditions;
        if (!sameStart && mostShared <= maxJaccard * (cellsOfBoth - mostShared)) {
            return false;
        }
        int sharedGenes = shared(sortedGenes, otherGenes);
        if (sameStart && 2 * sharedGenes > Math.min(sortedGenes.length, otherGenes.length)) {
            return true;
        }
        long sharedCells = (long) sharedGenes * sharedConditions;
        return sharedCells > maxJaccard * (cellsOfBoth - sharedCells);
    }

    /** The number of values in both ascending arrays. */
    static int shared(int[] sortedA, int[] sortedB) {
        int count = 0;
        for (int i = 0, j = 0; i < sortedA.length && j < sortedB.length;) {
            if (sortedA[i] == sortedB[j]) {
                count++;
                i++;
                j++;
            } else if (sortedA[i] < sortedB[j]) {
                i++;
            } else {
                j++;
            }
        }
        return count;
    }

    /** A growable list of ints, without boxing: the index is walked for every cluster. */
    private static final class IntList {
        static final IntList EMPTY = new IntList();
        int[] items = new int[4];
        int size;

        void add(int value) {
            if (size == items.length) {
                items = Arrays.copyOf(items, 2 * size);
            }
            items[size++] = value;
        }
    }

    /** The number of families. */
    public int count() {
        return members.size();
    }

    /** The family's clusters (places in the result file), its representative first, in rank order. */
    public int[] members(int family) {
        return members.get(family).clone();
    }

    /** The family of the cluster, numbered from 0 in the order of the representatives' ranks. */
    public int familyOf(int cluster) {
        return familyOf[cluster];
    }
}
