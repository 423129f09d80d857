package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.Callable;
import miners.ExpressionMatrix;
import miners.OutputFiles;
import miners.RegCluster;
import picocli.CommandLine;
import picocli.CommandLine.Command;
import picocli.CommandLine.Option;
import picocli.CommandLine.Parameters;

/**
 * scripts/report-clusters: scores the clusters of a result file, ranks them, groups them
 * into families of near-copies and writes the report folder.
 */
@Command(name = "report-clusters", sortOptions = false,
        description = "Writes a report of the reg-clusters of RESULTFILE into OUTDIR: "
                + "index.html, families/, genes/, clusters.tsv, clusters.json.")
public final class ReportCommand implements Callable<Integer> {
    @Option(names = "--rank-by", paramLabel = "KEY", defaultValue = "size",
            description = "size (genes x conditions), score (coherence z) or both (the mean "
                    + "of the two places); default: ${DEFAULT-VALUE}")
    Ranking rankBy;

    @Option(names = "--jaccard", paramLabel = "FRACTION", defaultValue = "0.5",
            description = "a cluster whose cells overlap a family's representative by more "
                    + "joins the family; default: ${DEFAULT-VALUE}")
    double maxJaccard;

    @Option(names = "--top", paramLabel = "N", defaultValue = "20",
            description = "families drawn in index.html; default: ${DEFAULT-VALUE}")
    int top;

    @Option(names = "--plots", paramLabel = "M", defaultValue = "200",
            description = "families with plots, those after the first N on pages of their "
                    + "own under families/; default: ${DEFAULT-VALUE}")
    int plots;

    @Option(names = "--draws", paramLabel = "D", defaultValue = "100",
            description = "random gene sets per score; default: ${DEFAULT-VALUE}")
    int draws;

    @Option(names = "--seed", defaultValue = "1",
            description = "seed of the random gene sets; default: ${DEFAULT-VALUE}")
    long seed;

    @Option(names = "--conditions", paramLabel = "NAMES",
            description = "condition names, one a line (default: NAME.conditions.txt beside "
                    + "the matrix, else c1, c2, ...)")
    Path conditionNames;

    @Option(names = {"-h", "--help"}, usageHelp = true, description = "this help")
    boolean help;

    @Parameters(index = "0", paramLabel = "MATRIX")
    Path matrixFile;

    @Parameters(index = "1", paramLabel = "RESULTFILE")
    Path resultFile;

    @Parameters(index = "2", paramLabel = "OUTDIR")
    Path outDir;

    @Parameters(index = "3", arity = "0..1", paramLabel = "GENE_NAMES",
            description = "gene names, one a line (default: NAME.genes.txt beside the matrix)")
    Path geneNames;

    public static void main(String[] args) {
        System.exit(new CommandLine(new ReportCommand())
                .setCaseInsensitiveEnumValuesAllowed(true).execute(args));
    }

    @Override
    public Integer call() {
        try {
            checkOptions();
        } catch (IllegalArgumentException e) {
            System.err.println("report-clusters: " + e.getMessage());
            new CommandLine(this).usage(System.err);
            return 2;
        }
        try {
            run();
            return 0;
        } catch (NoSuchFileException e) {
            System.err.println("report-clusters: " + e.getFile() + ": cannot open for reading");
        } catch (IOException | IllegalStateException e) {
            // IllegalStateException: a page library missing from the jar
            System.err.println("report-clusters: " + e.getMessage());
        }
        return 1;
    }

    private void checkOptions() {
        if (!(maxJaccard >= 0 && maxJaccard <= 1)) {
            throw new IllegalArgumentException("--jaccard needs a number in [0, 1]");
        }
        if (top < 0 || plots < 0 || draws < 1) {
            throw new IllegalArgumentException("--top and --plots need 0 or more, --draws 1 or more");
        }
    }

    private void run() throws IOException {
        long start = System.nanoTime();
        ExpressionMatrix matrix = readMatrix(matrixFile, geneNames, conditionNames);
        List<RegCluster> clusters = OutputFiles.readRegClusters(resultFile);
        for (int number = 0; number < clusters.size(); number++) {
            check(number, clusters.get(number), matrix, resultFile);
        }
        Analysis analysis = new Analysis(matrix, clusters, new Coherence(matrix, draws, seed),
                rankBy, maxJaccard);
        String summary = String.format(Locale.ROOT, "%d clusters in %s over %s (%d genes × %d "
                + "conditions), ranked by %s, in %d families of near-copies; the first %d "
                + "families are drawn here, the next %d on pages of their own. Scores: %d random "
                + "gene sets per cluster, seed %d.", clusters.size(), resultFile.getFileName(),
                matrixFile.getFileName(), matrix.numGenes(), matrix.numConditions(),
                rankBy.toString().toLowerCase(Locale.ROOT),
                analysis.families.count(), Math.min(top, analysis.families.count()),
                Math.max(0, Math.min(plots, analysis.families.count()) - top), draws, seed);
        ClusterReport.write(outDir, analysis, top, plots, summary);
        System.out.printf(Locale.ROOT, "%s (%.1f s)%n", outDir.resolve("index.html"),
                (System.nanoTime() - start) / 1e9);
    }

    /**
     * The matrix with the names of the given files (one name a line), else those beside it
     * (NAME.genes.txt, NAME.conditions.txt), else gene numbers and conditions c1, c2, ...
     */
    static ExpressionMatrix readMatrix(Path file, Path geneNames, Path conditionNames)
            throws IOException {
        ExpressionMatrix matrix;
        try {
            matrix = ExpressionMatrix.read(file);
        } catch (IllegalArgumentException e) {
            throw new IOException(file + ": " + e.getMessage());
        }
        String stem = file.getFileName().toString().replaceFirst("\\.[^.]*$", "");
        boolean conditionsBeside = Files.exists(file.resolveSibling(stem + ".conditions.txt"));
        if (geneNames == null && conditionNames == null && conditionsBeside) {
            return matrix;
        }
        float[][] values = new float[matrix.numGenes()][matrix.numConditions()];
        for (int gene = 0; gene < values.length; gene++) {
            for (int condition = 0; condition < values[gene].length; condition++) {
                values[gene][condition] = matrix.value(gene, condition);
            }
        }
        List<String> conditions = conditionNames != null
                ? names(conditionNames, matrix.numConditions(), "conditions")
                : conditionsBeside ? matrix.conditionNames() : numbered(matrix.numConditions());
        return new ExpressionMatrix(values,
                geneNames == null ? matrix.geneNames() : names(geneNames, values.length, "genes"),
                conditions);
    }

    private static List<String> numbered(int count) {
        List<String> names = new ArrayList<>();
        for (int c = 1; c <= count; c++) {
            names.add("c" + c);
        }
        return names;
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
    static void check(int number, RegCluster cluster, ExpressionMatrix matrix, Path resultFile)
            throws IOException {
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
}
