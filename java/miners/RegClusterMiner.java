package miners;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;

/**
 * The reg-cluster miner with its options: chains of at least minConditions conditions along
 * which at least minGenes genes rise (or fall in mirror image) by at least the threshold
 * share of each gene's range at every step, coherently within epsilon. An immutable value:
 * each option method returns a new miner, checked as it is made.
 *
 * <pre>
 * RegClusterResult result = RegClusterMiner.threshold(0.2).minGenes(20).minConditions(4)
 *         .epsilon(0.3).mine(matrixFile);
 * </pre>
 *
 * <p>numGenes and numConditions come from the data, which is checked before the library is
 * called. A call prints nothing: the library's lines are in the result's log. Calls from
 * several threads wait their turn; calls from several processes keep their files apart. The
 * result file is by default a temporary file per call, removed afterwards;
 * {@link #resultFile} keeps it where you choose.
 *
 * <p>A call stops when its thread is interrupted or its {@link #timeout} runs out, and then
 * throws {@link MiningCancelledException}; a result file of the caller's is then left as it
 * was. {@link #progress} hears how far a call has come.
 */
public final class RegClusterMiner {
    private static final CallSetup BELMISE_CALLS = CallSetup.of("belmise", "result.txt", NativeCalls.REG_CLUSTER_MONITORS);

    private final double threshold;
    private final int minGenes;
    private final int minConditions;
    private final double epsilon;
    private final int threads;
    private final CallSetup calls;

    private RegClusterMiner(double threshold, int minGenes, int minConditions, double epsilon,
            int threads, CallSetup calls) {
        this.threshold = threshold;
        this.minGenes = minGenes;
        this.minConditions = minConditions;
        this.epsilon = epsilon;
        this.threads = threads;
        this.calls = calls;
    }

    /**
     * @param share the regulation threshold (regthreshold): the least rise or fall of a member
     *     at each step of the chain, as a share of the gene's value range, in (0, 1]
     * @return a miner with this threshold, and minGenes, minConditions and epsilon to be given
     * @throws IllegalArgumentException when share is outside (0, 1] or rounds to 0 as a float
     */
    public static RegClusterMiner threshold(double share) {
        // The library works in float: a share that rounds to 0 there would never end a search.
        if (!(share > 0 && share <= 1) || (float) share == 0) {
            throw new IllegalArgumentException("threshold must lie in (0, 1], a share of each"
                    + " gene's value range, and stay above 0 as a float: " + share);
        }
        return new RegClusterMiner(share, 0, 0, Double.NaN, 0, BELMISE_CALLS);
    }

    /**
     * @param genes the least number of member genes of a cluster (MinGene)
     * @return a miner with this minimum; at most the matrix's genes (checked by {@link #mine})
     * @throws IllegalArgumentException when genes is below 1
     */
    public RegClusterMiner minGenes(int genes) {
        return new RegClusterMiner(threshold, Arguments.atLeast(genes, 1, "minGenes"),
                minConditions, epsilon, threads, calls);
    }

    /**
     * @param conditions the least number of conditions in a cluster's chain (MinC)
     * @return a miner with this minimum; at most the matrix's conditions (checked by
     *     {@link #mine})
     * @throws IllegalArgumentException when conditions is below 2, a chain without a step
     */
    public RegClusterMiner minConditions(int conditions) {
        return new RegClusterMiner(threshold, minGenes,
                Arguments.atLeast(conditions, 2, "minConditions"), epsilon, threads, calls);
    }

    /**
     * @param tolerance how far apart the step ratios of a cluster's members may lie (epsilon),
     *     0 and up
     * @return a miner with this tolerance
     * @throws IllegalArgumentException when tolerance is negative or not a finite number (as a
     *     float, the library's type)
     */
    public RegClusterMiner epsilon(double tolerance) {
        if (!(tolerance >= 0 && tolerance <= Float.MAX_VALUE)) {
            throw new IllegalArgumentException(
                    "epsilon must be a finite number, 0 and up: " + tolerance);
        }
        return new RegClusterMiner(
                threshold, minGenes, minConditions, tolerance, threads, calls);
    }

    /**
     * @param count the number of search threads of each call; without this option,
     *     BELMISE_THREADS or the machine's cores. The clusters are the same for any count.
     * @return a miner searching on that many threads
     * @throws IllegalArgumentException when count is below 1
     */
    public RegClusterMiner threads(int count) {
        return new RegClusterMiner(threshold, minGenes, minConditions, epsilon,
                Arguments.atLeast(count, 1, "threads"), calls);
    }

    /**
     * @param file where each call writes its result file (replacing it), kept after the call
     * @return a miner writing there
     * @throws IllegalArgumentException when file is null
     */
    public RegClusterMiner resultFile(Path file) {
        return new RegClusterMiner(threshold, minGenes, minConditions, epsilon, threads,
                calls.outputFile(Arguments.given(file, "resultFile")));
    }

    /**
     * @param out where each call's log is echoed once the call returns; null (the default)
     *     echoes nothing
     * @return a miner with this choice
     */
    public RegClusterMiner echoLog(PrintStream out) {
        return new RegClusterMiner(
                threshold, minGenes, minConditions, epsilon, threads, calls.echo(out));
    }

    /**
     * @param limit the longest each call's search may run (its wait for an earlier call of
     *     the library not counted); when it runs out the call stops and throws
     *     {@link MiningCancelledException}. Null, the default, sets no limit.
     * @return a miner with this limit
     * @throws IllegalArgumentException when limit is zero or negative
     */
    public RegClusterMiner timeout(Duration limit) {
        return new RegClusterMiner(threshold, minGenes, minConditions, epsilon, threads,
                calls.timeout(limit));
    }

    /**
     * @param listener hears each call's progress: top-level subtrees of the search done of
     *     their total, and clusters found; null, the default, hears nothing
     * @return a miner with this listener
     */
    public RegClusterMiner progress(ProgressListener listener) {
        return new RegClusterMiner(threshold, minGenes, minConditions, epsilon, threads,
                calls.progress(listener));
    }

    /**
     * Mines a matrix file with one gene per line.
     *
     * @param matrix a matrix file, as {@link ExpressionMatrix#read} reads it
     * @return the call's clusters, whether the cluster limit cut them, and its log
     * @throws IllegalArgumentException when minGenes, minConditions or epsilon was not given,
     *     or the minimums are above the matrix's genes or conditions
     * @throws MalformedFileException when the file is not a matrix file
     * @throws MiningCancelledException when the calling thread is interrupted or the time
     *     limit runs out before the call completes
     * @throws MiningException when the library rejects the call (the message is its error line)
     * @throws IOException when a file cannot be read or written
     */
    public RegClusterResult mine(Path matrix) throws IOException {
        Arguments.given(matrix, "matrix");
        float[][] values = ExpressionMatrix.readValues(matrix);
        return mine(matrix, values.length, values[0].length, matrix.toString());
    }

    /**
     * Mines a matrix, written to a temporary file for the call.
     *
     * @param matrix the matrix
     * @return the call's clusters, whether the cluster limit cut them, and its log
     * @throws IllegalArgumentException when minGenes, minConditions or epsilon was not given,
     *     or the minimums are above the matrix's genes or conditions
     * @throws MiningCancelledException when the calling thread is interrupted or the time
     *     limit runs out before the call completes
     * @throws MiningException when the library rejects the call (the message is its error line)
     * @throws IOException when a file cannot be written or read
     */
    public RegClusterResult mine(ExpressionMatrix matrix) throws IOException {
        Arguments.given(matrix, "matrix");
        Path file = Files.createTempFile("miners-matrix", ".matrix");
        try {
            matrix.write(file);
            return mine(file, matrix.numGenes(), matrix.numConditions(), "the matrix");
        } finally {
            Files.deleteIfExists(file);
            Files.deleteIfExists(ExpressionMatrix.besideMatrix(file, ".genes.txt"));
            Files.deleteIfExists(ExpressionMatrix.besideMatrix(file, ".conditions.txt"));
        }
    }

    @Override
    public String toString() {
        return "reg-clusters of threshold " + threshold + ", minGenes " + minGenes
                + ", minConditions " + minConditions + ", epsilon " + epsilon
                + (threads > 0 ? ", " + threads + " threads" : "");
    }

    private RegClusterResult mine(Path matrix, int numGenes, int numConditions, String source)
            throws IOException {
        checkAgainst(numGenes, numConditions, source);
        return calls.run(
                (folder, result, watch) -> call(matrix, numGenes, numConditions, result, folder,
                        watch));
    }

    private void checkAgainst(int numGenes, int numConditions, String source) {
        if (minGenes == 0 || minConditions == 0 || Double.isNaN(epsilon)) {
            throw new IllegalArgumentException("minGenes, minConditions and epsilon must be given: "
                    + this);
        }
        if (minGenes > numGenes || minConditions > numConditions) {
            throw new IllegalArgumentException("minGenes " + minGenes + " and minConditions "
                    + minConditions + " must lie within the " + numGenes + " genes and "
                    + numConditions + " conditions of " + source);
        }
    }

    private RegClusterResult call(Path matrix, int numGenes, int numConditions, Path result,
            CallFolder folder, CallWatch watch) throws IOException {
        int count = watch.run(monitor -> NativeCalls.getRegCluster(matrix.toString(), numGenes,
                numConditions, threshold, minGenes, minConditions, epsilon, result.toString(),
                threads, folder.logFile().toString(), monitor));
        String log = calls.log(folder, count >= 0, watch);
        return new RegClusterResult(OutputFiles.readRegClusters(result),
                count == RegClusterResult.CLUSTER_LIMIT, log);
    }
}
