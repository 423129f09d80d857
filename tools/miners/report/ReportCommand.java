package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import miners.ExpressionMatrix;
import miners.OutputFiles;

/**
 * scripts/report-clusters: ranks the clusters of a result file by size, drops redundant
 * ones and writes the report folder.
 */
public final class ReportCommand {
    static final String USAGE = "usage: report-clusters [--jaccard FRACTION] [--top N]"
            + " [--conditions NAMES] MATRIX RESULTFILE OUTDIR [GENE_NAMES]";

    private ReportCommand() {
    }

    public static void main(String[] args) {
        double maxJaccard = 0.5;
        int top = 50;
        Path conditionNames = null;
        List<String> files = new ArrayList<>();
        try {
            for (int i = 0; i < args.length; i++) {
                String option = args[i];
                if (List.of("--jaccard", "--top", "--conditions").contains(option)) {
                    if (++i == args.length) {
                        throw new IllegalArgumentException(option + " needs a value");
                    }
                    if (option.equals("--jaccard")) {
                        maxJaccard = fraction(args[i]);
                    } else if (option.equals("--top")) {
                        top = count(args[i]);
                    } else {
                        conditionNames = Paths.get(args[i]);
                    }
                } else if (option.startsWith("--")) {
                    throw new IllegalArgumentException("unknown option " + option);
                } else {
                    files.add(option);
                }
            }
            if (files.size() < 3 || files.size() > 4) {
                throw new IllegalArgumentException("three or four arguments expected");
            }
        } catch (IllegalArgumentException e) {
            System.err.println("report-clusters: " + e.getMessage() + "\n" + USAGE);
            System.exit(2);
        }
        try {
            run(files, conditionNames, maxJaccard, top);
        } catch (NoSuchFileException e) {
            System.err.println("report-clusters: " + e.getFile() + ": cannot open for reading");
            System.exit(1);
        } catch (IOException e) {
            System.err.println("report-clusters: " + e.getMessage());
            System.exit(1);
        }
    }

    private static void run(List<String> files, Path conditionNames, double maxJaccard, int top)
            throws IOException {
        Path resultFile = Paths.get(files.get(1));
        ExpressionMatrix matrix = readMatrix(Paths.get(files.get(0)),
                files.size() == 4 ? Paths.get(files.get(3)) : null, conditionNames);
        List<Cluster> clusters = Cluster.numbered(OutputFiles.readRegClusters(resultFile));
        for (Cluster cluster : clusters) {
            check(cluster, matrix, resultFile);
        }
        List<Cluster> kept = ClusterSelection.dropRedundant(clusters, maxJaccard);
        String summary = String.format(Locale.ROOT, "%d clusters in %s over %s; %d kept after "
                + "dropping each that overlaps a larger kept one by a Jaccard fraction above %s "
                + "(cells: member genes × conditions), ranked by size; the first %d are shown.",
                clusters.size(), resultFile.getFileName(), Paths.get(files.get(0)).getFileName(),
                kept.size(), maxJaccard, Math.min(top, kept.size()));
        ClusterReport.write(Paths.get(files.get(2)), kept, top, matrix, summary);
        System.out.println(Paths.get(files.get(2)).resolve("index.html"));
    }

    /**
     * The matrix with the names of the given files (one name a line), else those beside it
     * (NAME.genes.txt, NAME.conditions.txt), else the numbers.
     */
    static ExpressionMatrix readMatrix(Path file, Path geneNames, Path conditionNames)
            throws IOException {
        ExpressionMatrix matrix;
        try {
            matrix = ExpressionMatrix.read(file);
        } catch (IllegalArgumentException e) {
            throw new IOException(file + ": " + e.getMessage());
        }
        if (geneNames == null && conditionNames == null) {
            return matrix;
        }
        float[][] values = new float[matrix.numGenes()][matrix.numConditions()];
        for (int gene = 0; gene < values.length; gene++) {
            for (int condition = 0; condition < values[gene].length; condition++) {
                values[gene][condition] = matrix.value(gene, condition);
            }
        }
        return new ExpressionMatrix(values,
                geneNames == null ? matrix.geneNames() : names(geneNames, values.length, "genes"),
                conditionNames == null ? matrix.conditionNames()
                        : names(conditionNames, matrix.numConditions(), "conditions"));
    }

    private static List<String> names(Path file, int count, String what) throws IOException {
        List<String> names = new ArrayList<>(Files.readAllLines(file, StandardCharsets.UTF_8));
        while (!names.isEmpty() && names.get(names.size() - 1).isEmpty()) {
            names.remove(names.size() - 1);
        }
        if (names.size() != count) {
            throw new IOException(file + ": " + names.size() + " names, the matrix has "
                    + count + " " + what);
        }
        return names;
    }

    /** Every gene and condition of the cluster must lie in the matrix. */
    static void check(Cluster cluster, ExpressionMatrix matrix, Path resultFile)
            throws IOException {
        for (int gene : cluster.sortedGenes()) {
            if (gene >= matrix.numGenes()) {
                throw new IOException(resultFile + ": cluster " + cluster.number() + ": gene "
                        + gene + " is not in the matrix (" + matrix.numGenes() + " genes)");
            }
        }
        for (int condition : cluster.chain()) {
            if (condition >= matrix.numConditions()) {
                throw new IOException(resultFile + ": cluster " + cluster.number()
                        + ": condition " + condition + " is not in the matrix ("
                        + matrix.numConditions() + " conditions)");
            }
        }
    }

    private static double fraction(String text) {
        double value;
        try {
            value = Double.parseDouble(text);
        } catch (NumberFormatException e) {
            value = Double.NaN;
        }
        if (!(value >= 0 && value <= 1)) {
            throw new IllegalArgumentException(
                    "--jaccard needs a number in [0, 1]: '" + text + "'");
        }
        return value;
    }

    private static int count(String text) {
        try {
            int value = Integer.parseInt(text);
            if (value >= 0) {
                return value;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new IllegalArgumentException(
                "--top needs a whole number of at least 0: '" + text + "'");
    }
}
