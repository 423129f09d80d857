package miners;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.locks.ReentrantLock;

import clusterers.RegClusterer;

/**
 * Runs the reg-cluster miner and returns the clusters of the call. Calls from several
 * threads wait their turn. A rejected call raises a {@link MiningException} with the
 * library's error line. The result file is by default a temporary file per call, removed
 * afterwards; {@link #resultFile} keeps it where you choose.
 */
public final class RegClusterMiner {
    // One run state per library: a call that overlapped another would be refused.
    private static final ReentrantLock CALLS = new ReentrantLock(true);

    private Path resultFile;

    /** Writes each call's result file to {@code file} (replacing it) and keeps it there. */
    public RegClusterMiner resultFile(Path file) {
        this.resultFile = file;
        return this;
    }

    /**
     * Mines the reg-clusters of a matrix file with one gene per line; numGenes and
     * numConditions are counted in the file (a file whose lines hold different numbers of
     * values needs them given).
     */
    public List<RegCluster> mine(Path matrix, double regThreshold, int minGene, int minC,
            double epsilon) throws IOException {
        // Sizes that pass the library's checks, so that it reports the file in its own words.
        int[] shape = Files.isRegularFile(matrix) && Files.isReadable(matrix) ? shape(matrix)
                                                                              : new int[] {1, 1};
        return mine(matrix, shape[0], shape[1], regThreshold, minGene, minC, epsilon);
    }

    /** Mines a matrix: written to a temporary file for the call. */
    public List<RegCluster> mine(ExpressionMatrix matrix, double regThreshold, int minGene,
            int minC, double epsilon) throws IOException {
        Path file = Files.createTempFile("miners-matrix", ".matrix");
        try {
            matrix.write(file);
            return mine(file, matrix.numGenes(), matrix.numConditions(), regThreshold, minGene,
                    minC, epsilon);
        } finally {
            Files.deleteIfExists(file);
            Files.deleteIfExists(ExpressionMatrix.besideMatrix(file, ".genes.txt"));
            Files.deleteIfExists(ExpressionMatrix.besideMatrix(file, ".conditions.txt"));
        }
    }

    /** Mines a matrix file of the given size (a gene may span lines). */
    public List<RegCluster> mine(Path matrix, int numGenes, int numConditions, double regThreshold,
            int minGene, int minC, double epsilon) throws IOException {
        CALLS.lock();
        try {
            Path result = resultFile != null ? resultFile
                                             : Files.createTempFile("miners-clusters", ".txt");
            try {
                return call(matrix, numGenes, numConditions, regThreshold, minGene, minC, epsilon,
                        result);
            } finally {
                if (resultFile == null) {
                    Files.deleteIfExists(result);
                }
            }
        } finally {
            CALLS.unlock();
        }
    }

    private static List<RegCluster> call(Path matrix, int numGenes, int numConditions,
            double regThreshold, int minGene, int minC, double epsilon, Path result)
            throws IOException {
        // A run always writes the file anew; a call refused before it starts leaves none.
        Files.deleteIfExists(result);
        new RegClusterer().getRegCluster(matrix.toString(), numGenes, numConditions, regThreshold,
                minGene, minC, epsilon, result.toString());
        String error = NativeOutcome.regClusterError();
        if (error != null) {
            throw new MiningException(error);
        }
        if (!Files.exists(result)) {
            throw new MiningException("getRegCluster: the call did not run"
                    + " (another call of the library, outside this class, was running)");
        }
        return OutputFiles.readRegClusters(result);
    }

    // The number of value lines after the header, and the number of values on the first.
    private static int[] shape(Path matrix) throws IOException {
        List<String> lines = Files.readAllLines(matrix, StandardCharsets.ISO_8859_1);
        int genes = 0;
        int conditions = 0;
        for (int i = Tokens.dataStart(lines); i < lines.size(); i++) {
            int values = Tokens.fields(lines.get(i)).length;
            if (values > 0 && genes++ == 0) {
                conditions = values;
            } else if (values > 0 && values != conditions) {
                throw new IllegalArgumentException(matrix + ": line " + (i + 1) + " holds " + values
                        + " values, the first gene " + conditions
                        + ": give numGenes and numConditions");
            }
        }
        return new int[] {genes, conditions};
    }
}
