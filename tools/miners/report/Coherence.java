package miners.report;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.SplittableRandom;
import java.util.stream.IntStream;
import miners.ExpressionMatrix;
import miners.RegCluster;

/**
 * How alike the members of a cluster move along its chain, and how that compares with chance.
 * The coherence is the mean Pearson correlation over all pairs of members, computed on the
 * chain's conditions only, with the n-members' profiles mirrored (so a gene falling in mirror
 * image counts as moving with the rising ones): 1 for identical shapes, about 0 for unrelated
 * genes. The background is the same measure for random gene sets drawn without replacement,
 * with as many rising and mirrored genes, on the same chain, from a pool of up to
 * {@link #POOL} genes of the matrix chosen at random once (so that a chain's profiles are
 * computed for a few hundred genes, not all of them); each
 * (chain, p, n) has its own random stream derived from the seed, so a score does not depend
 * on which other clusters are scored.
 */
public final class Coherence {
    /** The coherence, its z-score against the background, and the empirical p-value. */
    public static final class Score {
        public final double coherence;
        public final double z;
        public final double pValue;

        Score(double coherence, double z, double pValue) {
            this.coherence = coherence;
            this.z = z;
            this.pValue = pValue;
        }
    }

    /** Random gene sets are drawn from this many genes at most, chosen once with the seed. */
    public static final int POOL = 500;

    private final ExpressionMatrix matrix;
    private final int draws;
    private final long seed;
    private final int[] pool;
    /** The pool genes' values, condition by condition in one array, read once per chain. */
    private final float[] poolValues;

    public Coherence(ExpressionMatrix matrix, int draws, long seed) {
        this.matrix = matrix;
        this.draws = draws;
        this.seed = seed;
        int[] genes = IntStream.range(0, matrix.numGenes()).toArray();
        SplittableRandom random = new SplittableRandom(seed);
        for (int i = genes.length - 1; i > 0; i--) {
            int j = random.nextInt(i + 1);
            int swap = genes[i];
            genes[i] = genes[j];
            genes[j] = swap;
        }
        pool = Arrays.copyOf(genes, Math.min(POOL, genes.length));
        poolValues = values(pool, IntStream.range(0, matrix.numConditions()).toArray());
    }

    /** The coherence of one cluster in a matrix, without a background. */
    public static double of(ExpressionMatrix matrix, RegCluster cluster) {
        int[] members = Analysis.members(cluster);
        int[] chain = cluster.chain();
        int[] inOrder = IntStream.range(0, chain.length).toArray();
        double[] profiles = unitProfiles(inOrder, values(matrix, members, chain), members.length);
        return coherence(profiles, chain.length, IntStream.range(0, members.length).toArray(),
                cluster.pMembers().length);
    }

    private float[] values(int[] genes, int[] conditions) {
        return values(matrix, genes, conditions);
    }

    /** The genes' values at the conditions, condition by condition. */
    private static float[] values(ExpressionMatrix matrix, int[] genes, int[] conditions) {
        float[] values = new float[genes.length * conditions.length];
        for (int i = 0; i < conditions.length; i++) {
            for (int g = 0; g < genes.length; g++) {
                values[i * genes.length + g] = matrix.value(genes[g], conditions[i]);
            }
        }
        return values;
    }

    /**
     * Scores of all clusters, by their place in the list; clusters on different chains are
     * scored in parallel (each has its own random stream, so the order does not matter).
     */
    public Score[] scoreAll(List<RegCluster> clusters) {
        Map<String, List<Integer>> byChain = new HashMap<>();
        for (int i = 0; i < clusters.size(); i++) {
            byChain.computeIfAbsent(Arrays.toString(clusters.get(i).chain()),
                    key -> new ArrayList<>()).add(i);
        }
        Score[] scores = new Score[clusters.size()];
        byChain.values().parallelStream().forEach(sameChain -> {
            int[] chain = clusters.get(sameChain.get(0)).chain();
            double[] poolProfiles = unitProfiles(chain, poolValues, pool.length);
            int[] inOrder = IntStream.range(0, chain.length).toArray();
            Map<Long, double[]> backgrounds = new HashMap<>();
            for (int i : sameChain) {
                RegCluster cluster = clusters.get(i);
                int p = cluster.pMembers().length;
                int[] members = Analysis.members(cluster);
                double[] background = backgrounds.computeIfAbsent(
                        ((long) p << 32) | members.length,
                        key -> background(poolProfiles, chain, p, members.length));
                double[] memberProfiles = unitProfiles(inOrder, values(members, chain),
                        members.length);
                scores[i] = score(coherence(memberProfiles, chain.length,
                        IntStream.range(0, members.length).toArray(), p), background);
            }
        });
        return scores;
    }

    /**
     * The genes' values over the chain, each centred and divided by its norm, so that the
     * dot product of two genes is their correlation (a gene constant on the chain is all
     * zeros); gene by gene in one flat array. The values are condition by condition, as
     * many genes each.
     */
    static double[] unitProfiles(int[] chain, float[] values, int genes) {
        int k = chain.length;
        double[] mean = new double[genes];
        for (int c : chain) {
            for (int g = 0, at = c * genes; g < genes; g++, at++) {
                mean[g] += values[at] / (double) k;
            }
        }
        double[] unit = new double[genes * k];
        double[] norm = new double[genes];
        for (int i = 0; i < k; i++) {
            for (int g = 0, at = chain[i] * genes; g < genes; g++, at++) {
                double centred = values[at] - mean[g];
                unit[g * k + i] = centred;
                norm[g] += centred * centred;
            }
        }
        for (int g = 0; g < genes; g++) {
            double scale = norm[g] > 1e-12 ? 1 / Math.sqrt(norm[g]) : 0;
            for (int i = 0; i < k; i++) {
                unit[g * k + i] *= scale;
            }
        }
        return unit;
    }

    /**
     * Mean correlation over all pairs of the rows of the unit profiles, those after the first
     * {@code rising} mirrored: the squared norm of the sum of the profiles, less each
     * profile's own part, over the number of ordered pairs.
     */
    static double coherence(double[] unit, int k, int[] rows, int rising) {
        if (rows.length < 2) {
            return 0;
        }
        double[] sum = new double[k];
        double own = 0;
        for (int r = 0; r < rows.length; r++) {
            int sign = r < rising ? 1 : -1;
            for (int i = 0, at = rows[r] * k; i < k; i++, at++) {
                sum[i] += sign * unit[at];
                own += unit[at] * unit[at];
            }
        }
        double total = 0;
        for (double s : sum) {
            total += s * s;
        }
        return (total - own) / ((double) rows.length * (rows.length - 1));
    }

    /** The coherence of random sets of {@code size} pool genes, the first p rising. */
    private double[] background(double[] poolProfiles, int[] chain, int p, int size) {
        SplittableRandom random = new SplittableRandom(
                seed ^ (Arrays.hashCode(chain) * 1_000_003L + p * 1009L + size));
        boolean[] taken = new boolean[pool.length];
        int[] drawn = new int[Math.min(size, pool.length)];
        double[] values = new double[draws];
        for (int d = 0; d < draws; d++) {
            for (int i = 0; i < drawn.length; i++) {
                int row;
                do {
                    row = random.nextInt(pool.length);
                } while (taken[row]);
                taken[row] = true;
                drawn[i] = row;
            }
            for (int row : drawn) {
                taken[row] = false;
            }
            values[d] = coherence(poolProfiles, chain.length, drawn, p);
        }
        return values;
    }

    /** z against the draws' mean and standard deviation; p = (1 + draws at least as high) / (1 + draws). */
    private static Score score(double observed, double[] background) {
        double mean = 0;
        int atLeast = 0;
        for (double v : background) {
            mean += v;
            atLeast += v >= observed - 1e-12 ? 1 : 0;
        }
        mean /= background.length;
        double variance = 0;
        for (double v : background) {
            variance += (v - mean) * (v - mean);
        }
        double sd = Math.sqrt(variance / background.length);
        double z = sd > 0 ? (observed - mean) / sd : 0;
        return new Score(observed, z, (1.0 + atLeast) / (1.0 + background.length));
    }
}
