package miners.cli;

import java.io.IOException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.concurrent.Callable;
import miners.ExpressionMatrix;
import miners.RegCluster;
import miners.RegClusterResult;
import miners.report.Analysis;
import miners.report.ClusterReport;
import miners.report.Coherence;
import miners.report.GeneSets;
import miners.report.MiningParameters;
import miners.report.Provenance;
import miners.report.Ranking;
import miners.report.ReportMatrix;
import miners.report.ResultCheck;
import miners.report.RunLog;
import miners.report.ShuffledSearches;
import picocli.CommandLine.Command;
import picocli.CommandLine.Option;
import picocli.CommandLine.Parameters;
import picocli.CommandLine;

/**
 * bin/report-clusters: scores the clusters of a result file, ranks them, groups them
 * into families of near-copies and writes the report folder.
 */
@Command(name = "report-clusters", sortOptions = false, mixinStandardHelpOptions = false,
        description = {"Checks that RESULTFILE was mined on MATRIX, scores its reg-clusters, "
                + "groups them into families of near-copies, measures how many clusters as "
                + "large and coherent the same search finds in shuffled copies of MATRIX, and "
                + "writes OUTDIR/index.html, families/, genes/, clusters.tsv, clusters.json "
                + "(and enrichment.tsv with --gene-sets).", ""})
public final class ReportCommand implements Callable<Integer> {
    @Option(names = "--log", paramLabel = "FILE",
            description = "the standard output of the run that wrote RESULTFILE: gives the "
                    + "mining parameters and the cluster count, both checked")
    Path logFile;

    @Option(names = "--threshold", paramLabel = "SHARE",
            description = "the run's regthreshold, when there is no --log")
    Double threshold;

    @Option(names = "--min-genes", paramLabel = "G", description = "the run's MinGene")
    Integer minGenes;

    @Option(names = "--min-conditions", paramLabel = "C", description = "the run's MinC")
    Integer minConditions;

    @Option(names = "--epsilon", paramLabel = "E", description = "the run's epsilon")
    Double epsilon;

    @Option(names = "--shuffles", paramLabel = "B",
            description = "shuffled copies of MATRIX (each gene's values permuted across the "
                    + "conditions) mined with the run's parameters, for each family's "
                    + "empirical FDR; 0 computes none; default: " + DEFAULT_SHUFFLES
                    + " when the parameters are known")
    Integer shuffles;

    @Option(names = "--shuffle-results", paramLabel = "DIR",
            description = "take the shuffled copies' results from DIR (shuffle-1.txt and "
                    + "shuffle-1.log, ... made by the workflow) instead of mining them here")
    Path shuffleResults;

    @Option(names = "--seed", paramLabel = "S", defaultValue = "1",
            description = "seed of the shuffled copies and the random gene sets; default: "
                    + "${DEFAULT-VALUE}")
    long seed;

    @Option(names = "--rank-by", paramLabel = "KEY", defaultValue = "size",
            description = "how families are numbered: size (genes x conditions), score "
                    + "(coherence z) or both (the mean of the two places); default: "
                    + "${DEFAULT-VALUE}")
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
            description = "random gene sets on each chain for the coherence z; default: "
                    + "${DEFAULT-VALUE}")
    int draws;

    @Option(names = "--gene-sets", paramLabel = "FILE.gmt",
            description = "gene sets (name, description, genes; tab-separated): enrichment of "
                    + "each drawn family's rising and falling genes, in enrichment.tsv and "
                    + "on the family pages")
    Path geneSets;

    @Option(names = "--conditions", paramLabel = "NAMES",
            description = "condition names, one a line (default: NAME.conditions.txt beside "
                    + "the matrix, else c1, c2, ..., said on the page)")
    Path conditionNames;

    @Option(names = {"-h", "--help"}, usageHelp = true, description = "this help")
    boolean help;

    @Parameters(index = "0", paramLabel = "MATRIX",
            description = "the expression matrix the result was mined on")
    Path matrixFile;

    @Parameters(index = "1", paramLabel = "RESULTFILE", description = "the run's result file")
    Path resultFile;

    @Parameters(index = "2", paramLabel = "OUTDIR",
            description = "the report's folder (created; earlier report files replaced)")
    Path outDir;

    @Parameters(index = "3", arity = "0..1", paramLabel = "GENE_NAMES",
            description = "gene names, one a line (default: NAME.genes.txt beside the matrix, "
                    + "else the gene numbers, said on the page)")
    Path geneNames;

    /** Keeps the yeast cell-cycle report within a minute on two cores. */
    static final int DEFAULT_SHUFFLES = 20;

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
        } catch (IOException | IllegalStateException | IllegalArgumentException e) {
            // IllegalStateException: a page library missing from the jar;
            // IllegalArgumentException: parameters the library does not take
            System.err.println("report-clusters: " + e.getMessage());
        }
        return 1;
    }

    private void checkOptions() {
        if (!(maxJaccard >= 0 && maxJaccard <= 1)) {
            throw new IllegalArgumentException("--jaccard needs a number in [0, 1]");
        }
        if (top < 0 || plots < 0 || draws < 1 || (shuffles != null && shuffles < 0)) {
            throw new IllegalArgumentException(
                    "--top, --plots and --shuffles need 0 or more, --draws 1 or more");
        }
        int given = (threshold != null ? 1 : 0) + (minGenes != null ? 1 : 0)
                + (minConditions != null ? 1 : 0) + (epsilon != null ? 1 : 0);
        if (given != 0 && (given != 4 || logFile != null)) {
            throw new IllegalArgumentException("give the mining parameters either as --log or"
                    + " as all four of --threshold, --min-genes, --min-conditions, --epsilon");
        }
        if (shuffles != null && shuffles > 0 && given == 0 && logFile == null) {
            throw new IllegalArgumentException("--shuffles needs the run's parameters: --log,"
                    + " or --threshold, --min-genes, --min-conditions and --epsilon");
        }
    }

    private void run() throws IOException {
        long start = System.nanoTime();
        List<String> notes = new ArrayList<>();
        ExpressionMatrix matrix = ReportMatrix.read(matrixFile, geneNames, conditionNames, notes);
        RunLog log = logFile == null ? null : RunLog.read(logFile);
        MiningParameters parameters = log != null ? log.parameters : threshold == null ? null
                : new MiningParameters(threshold, minGenes, minConditions, epsilon,
                        "given to the report", 0);
        List<RegCluster> clusters =
                ResultCheck.readChecked(resultFile, matrixFile, matrix, log, parameters);
        int copies = shuffles != null ? shuffles : parameters == null ? 0 : DEFAULT_SHUFFLES;
        GeneSets sets = geneSets == null ? null : GeneSets.read(geneSets, matrix);
        addNotes(notes, clusters.size(), log, parameters, sets);
        for (String note : notes) {
            System.err.println("report-clusters: " + note);
        }
        ShuffledSearches nulls = copies == 0 ? null : shuffleResults != null
                ? ShuffledSearches.read(shuffleResults, matrix, copies, seed)
                : ShuffledSearches.mine(matrix, parameters, copies, seed, System.err);
        Analysis analysis = new Analysis(matrix, clusters, new Coherence(matrix, draws, seed),
                rankBy, maxJaccard, nulls);
        Provenance provenance = new Provenance(matrixFile, resultFile, parameters, log, notes);
        provenance.addReportOptions(optionsLine(copies));
        ClusterReport.write(outDir, analysis, top, plots, provenance, sets);
        System.out.printf(Locale.ROOT, "%s (%.1f s)%n", outDir.resolve("index.html"),
                (System.nanoTime() - start) / 1e9);
    }

    /** The report's options as the page states them, with the number of shuffled copies. */
    private String optionsLine(int copies) {
        return String.format(Locale.ROOT, "--shuffles %d%s --seed %d"
                + " --rank-by %s --jaccard %s --top %d --plots %d --draws %d%s",
                copies, shuffleResults == null ? "" : " --shuffle-results " + shuffleResults,
                seed, rankBy.toString().toLowerCase(Locale.ROOT),
                MiningParameters.plain(maxJaccard), top, plots, draws,
                geneSets == null ? "" : " --gene-sets " + geneSets);
    }

    /** What the report could not know and assumed, for standard error and the page. */
    private void addNotes(List<String> notes, int clusterCount, RunLog log,
            MiningParameters parameters, GeneSets sets) {
        if (log == null && clusterCount == RegClusterResult.CLUSTER_LIMIT - 1) {
            notes.add(String.format(Locale.ROOT, "%,d clusters: the run most likely stopped at"
                    + " the store's limit of %,d (give --log to know)", clusterCount,
                    RegClusterResult.CLUSTER_LIMIT));
        }
        if (parameters == null) {
            notes.add("the mining parameters are unknown (no --log): no significance computed"
                    + " and members checked for direction only");
        }
        if (sets != null && sets.missingGenes > 0) {
            notes.add(String.format(Locale.ROOT, "%,d genes of %s are not in the matrix: the"
                    + " sets are tested with the genes the matrix holds", sets.missingGenes,
                    geneSets.getFileName()));
        }
    }
}
