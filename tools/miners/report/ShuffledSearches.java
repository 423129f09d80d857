package miners.report;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Path;
import java.util.List;
import java.util.SplittableRandom;
import miners.ExpressionMatrix;
import miners.RegCluster;
import miners.RegClusterResult;

/**
 * The same search on copies of the matrix without its structure: in each copy every gene's
 * values are permuted across the conditions (so each gene keeps its values, its range and its
 * distribution, and loses what it shares with other genes). Copy b is permuted by a stream of
 * its own derived from the seed, so a copy is the same whether mined here or as a job of its
 * own. What the copies find is what the search finds by chance.
 */
public final class ShuffledSearches {
    public final long seed;
    /** Per copy: its clusters' sizes (cells) and coherence in that copy. */
    final int[][] cells;
    final double[][] coherence;
    /** Per copy: whether its search stopped at the store's limit. */
    final boolean[] stopped;
    /** Summed over the copies: clusters starting at each condition, and holding it. */
    final long[] starts;
    final long[] inChain;

    private ShuffledSearches(long seed, int copies, int numConditions) {
        this.seed = seed;
        cells = new int[copies][];
        coherence = new double[copies][];
        stopped = new boolean[copies];
        starts = new long[numConditions];
        inChain = new long[numConditions];
    }

    public int copies() {
        return cells.length;
    }

    /** How many copies stopped at the store's limit (their counts are lower bounds). */
    public int stoppedCopies() {
        int count = 0;
        for (boolean s : stopped) {
            count += s ? 1 : 0;
        }
        return count;
    }

    /** Copy {@code copy} (from 1) of the matrix, each gene's values permuted. */
    public static ExpressionMatrix shuffled(ExpressionMatrix matrix, long seed, int copy) {
        SplittableRandom random = new SplittableRandom(seed * 0x9E3779B97F4A7C15L + copy);
        float[][] values = new float[matrix.numGenes()][matrix.numConditions()];
        for (int gene = 0; gene < values.length; gene++) {
            float[] row = values[gene];
            for (int c = 0; c < row.length; c++) {
                row[c] = matrix.value(gene, c);
            }
            for (int c = row.length - 1; c > 0; c--) {
                int other = random.nextInt(c + 1);
                float swap = row[c];
                row[c] = row[other];
                row[other] = swap;
            }
        }
        return new ExpressionMatrix(values, matrix.geneNames(), matrix.conditionNames());
    }

    /**
     * Mines the copies one after the other through the library, each call on the machine's
     * cores (or BELMISE_THREADS).
     */
    public static ShuffledSearches mine(ExpressionMatrix matrix, MiningParameters parameters,
            int copies, long seed, PrintStream progress) throws IOException {
        ShuffledSearches searches = new ShuffledSearches(seed, copies, matrix.numConditions());
        for (int copy = 1; copy <= copies; copy++) {
            ExpressionMatrix shuffled = shuffled(matrix, seed, copy);
            RegClusterResult result = parameters.miner().mine(shuffled);
            searches.add(copy, shuffled, result.clusters(), result.truncated());
            progress.printf("shuffled copy %d of %d: %d clusters%s%n", copy, copies,
                    result.clusters().size(), result.truncated() ? " (stopped at the limit)" : "");
        }
        return searches;
    }

    /**
     * Reads copies mined elsewhere (as jobs of a workflow): DIR/shuffle-b.txt, the result of
     * copy b, and DIR/shuffle-b.log, its run's standard output, for b = 1 .. copies. Each is
     * checked against the copy made here from the seed, so results of another seed or matrix
     * are refused.
     */
    public static ShuffledSearches read(Path folder, ExpressionMatrix matrix, int copies,
            long seed) throws IOException {
        ShuffledSearches searches = new ShuffledSearches(seed, copies, matrix.numConditions());
        for (int copy = 1; copy <= copies; copy++) {
            Path resultFile = folder.resolve("shuffle-" + copy + ".txt");
            ExpressionMatrix shuffled = shuffled(matrix, seed, copy);
            RunLog log = RunLog.read(folder.resolve("shuffle-" + copy + ".log"));
            List<RegCluster> clusters = ResultCheck.readChecked(resultFile,
                    Path.of("shuffled copy " + copy + " (seed " + seed + ")"), shuffled, log,
                    log.parameters);
            searches.add(copy, shuffled, clusters, log.stopped());
        }
        return searches;
    }

    private void add(int copy, ExpressionMatrix shuffled, List<RegCluster> clusters,
            boolean stop) {
        int[] sizes = new int[clusters.size()];
        double[] coherent = new double[clusters.size()];
        for (int i = 0; i < sizes.length; i++) {
            RegCluster cluster = clusters.get(i);
            sizes[i] = cluster.cells();
            coherent[i] = Coherence.of(shuffled, cluster);
            starts[cluster.chain()[0]]++;
            for (int condition : cluster.chain()) {
                inChain[condition]++;
            }
        }
        cells[copy - 1] = sizes;
        coherence[copy - 1] = coherent;
        stopped[copy - 1] = stop;
    }
}
