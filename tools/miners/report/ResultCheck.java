package miners.report;

import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import miners.ExpressionMatrix;
import miners.OutputFiles;
import miners.RegCluster;

/**
 * Whether a result file fits the matrix it is reported against: whole (ending with a line
 * end, as many clusters as the run reported), every gene and condition in the matrix, and
 * every member moving the right way at every step of its chain in this matrix (by at least
 * the threshold share of its range when the run's parameters are known). A result of another
 * matrix would otherwise give a page of plausible names over lines that do not move together.
 */
public final class ResultCheck {
    private final Path resultFile;
    private final Path matrixFile;
    private final ExpressionMatrix matrix;
    /** Each gene's range (highest less lowest value), the unit of the threshold. */
    private final double[] ranges;

    ResultCheck(Path resultFile, Path matrixFile, ExpressionMatrix matrix) {
        this.resultFile = resultFile;
        this.matrixFile = matrixFile;
        this.matrix = matrix;
        ranges = new double[matrix.numGenes()];
        for (int gene = 0; gene < ranges.length; gene++) {
            ranges[gene] = range(gene);
        }
    }

    /**
     * The clusters of the result file, once it is known to be whole, to agree with the run's
     * log (when given) and to fit the matrix.
     */
    public static List<RegCluster> readChecked(Path resultFile, Path matrixFile, ExpressionMatrix matrix,
            RunLog log, MiningParameters parameters) throws IOException {
        checkWhole(resultFile);
        List<RegCluster> clusters = OutputFiles.readRegClusters(resultFile);
        ResultCheck check = new ResultCheck(resultFile, matrixFile, matrix);
        if (log != null) {
            check.checkAgainstLog(log, clusters.size());
        }
        check.checkClusters(clusters, parameters);
        return clusters;
    }

    /** A file cut mid-line (even mid-number) would read as fewer or smaller clusters. */
    static void checkWhole(Path resultFile) throws IOException {
        try (RandomAccessFile file = new RandomAccessFile(resultFile.toFile(), "r")) {
            long length = file.length();
            file.seek(Math.max(0, length - 1));
            if (length == 0 || file.read() != '\n') {
                throw new IOException(resultFile + ": the last line has no line end: the file"
                        + " was cut (a run still writing, or a copy broken off); expected the"
                        + " whole result file");
            }
        }
    }

    /** The run's log, when given, must describe this matrix and this many clusters. */
    void checkAgainstLog(RunLog log, int clustersRead) throws IOException {
        if (log.genes != matrix.numGenes() || log.conditions != matrix.numConditions()) {
            throw new IOException(String.format(Locale.ROOT, "%s: the run mined %d genes × %d"
                    + " conditions (%s), %s has %d × %d: the result belongs to another matrix",
                    log.file, log.genes, log.conditions, log.dataFile, matrixFile,
                    matrix.numGenes(), matrix.numConditions()));
        }
        if (log.clusterCount >= 0 && clustersRead != log.expectedInFile()) {
            throw new IOException(String.format(Locale.ROOT, "%s: %d clusters, the run's log"
                    + " %s reports %d%s: the file is incomplete or belongs to another run",
                    resultFile, clustersRead, log.file, log.clusterCount,
                    log.stopped() ? " (the file holds one fewer after the stop)" : ""));
        }
    }

    /** Every cluster, in file order; the first that does not hold is named. */
    void checkClusters(List<RegCluster> clusters, MiningParameters parameters)
            throws IOException {
        for (int number = 0; number < clusters.size(); number++) {
            checkCluster(number, clusters.get(number), parameters);
        }
    }

    void checkCluster(int number, RegCluster cluster, MiningParameters parameters)
            throws IOException {
        checkInMatrix(number, cluster);
        int[][] groups = {cluster.pMembers(), cluster.nMembers()};
        for (int group = 0; group < groups.length; group++) {
            boolean rising = group == 0;
            for (int gene : groups[group]) {
                String problem = stepProblem(gene, cluster.chain(), rising, parameters);
                if (problem != null) {
                    throw new IOException(String.format(Locale.ROOT, "%s: cluster %d (line %d):"
                            + " %s-member %d (%s) %s in %s; the result was likely mined on"
                            + " another matrix (or one with its genes in another order)%s",
                            resultFile, number, number + 2, rising ? "p" : "n", gene,
                            matrix.geneName(gene), problem, matrixFile,
                            parameters == null ? "" : ", or with other parameters than "
                                    + parameters));
                }
            }
        }
    }

    private void checkInMatrix(int number, RegCluster cluster) throws IOException {
        for (int[] genes : new int[][] {cluster.pMembers(), cluster.nMembers()}) {
            for (int gene : genes) {
                if (gene >= matrix.numGenes()) {
                    throw new IOException(resultFile + ": cluster " + number + ": gene " + gene
                            + " is not in the matrix (" + matrix.numGenes() + " genes)");
                }
            }
        }
        for (int condition : cluster.chain()) {
            if (condition >= matrix.numConditions()) {
                throw new IOException(resultFile + ": cluster " + number + ": condition "
                        + condition + " is not in the matrix (" + matrix.numConditions()
                        + " conditions)");
            }
        }
    }

    /** What is wrong with the gene's steps along the chain, or null when each holds. */
    private String stepProblem(int gene, int[] chain, boolean rising, MiningParameters parameters) {
        double least = 0;
        if (parameters != null) {
            // the library compares in float: a step on the threshold may land a hair below it
            least = Math.max(0, parameters.threshold - parameters.thresholdSlack) * ranges[gene]
                    * (1 - 1e-5);
        }
        for (int i = 1; i < chain.length; i++) {
            double from = matrix.value(gene, chain[i - 1]);
            double to = matrix.value(gene, chain[i]);
            double step = rising ? to - from : from - to;
            if (!(step > 0 && step >= least)) {
                return String.format(Locale.ROOT, "%s by %s from %s to %s (%s → %s)%s",
                        rising ? "rises" : "falls", MiningParameters.plain(round(step)),
                        matrix.conditionName(chain[i - 1]), matrix.conditionName(chain[i]),
                        MiningParameters.plain(round(from)), MiningParameters.plain(round(to)),
                        step > 0 ? ", less than the threshold share of its range" : "");
            }
        }
        return null;
    }

    private static double round(double value) {
        return Math.round(value * 1e4) / 1e4;
    }

    private double range(int gene) {
        double low = Double.MAX_VALUE;
        double high = -Double.MAX_VALUE;
        for (int c = 0; c < matrix.numConditions(); c++) {
            low = Math.min(low, matrix.value(gene, c));
            high = Math.max(high, matrix.value(gene, c));
        }
        return high - low;
    }
}
