package miners.report;

import java.io.IOException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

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
                if (option.equals("--jaccard") || option.equals("--top") || option.equals("--conditions")) {
                    if (++i == args.length) {
                        throw new IllegalArgumentException(option + " needs a value");
                    }
                    if (option.equals("--jaccard")) {
                        maxJaccard = fraction(args[i]);
                    } else if (option.equals("--top")) {
                        top = Integer.parseInt(args[i]);
                    } else {
                        conditionNames = Paths.get(args[i]);
                    }
                } else if (option.startsWith("--")) {
                    throw new IllegalArgumentException("unknown option " + option);
                } else {
                    files.add(option);
                }
            }
            if (files.size() < 3 || files.size() > 4 || top < 0) {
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
        ExpressionMatrix matrix = ExpressionMatrix.read(Paths.get(files.get(0)),
                files.size() == 4 ? Paths.get(files.get(3)) : null, conditionNames);
        List<Cluster> clusters = ClusterResultFile.read(resultFile);
        for (Cluster cluster : clusters) {
            matrix.check(cluster, resultFile);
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

    private static double fraction(String text) {
        double value = Double.parseDouble(text);
        if (!(value >= 0 && value <= 1)) {
            throw new IllegalArgumentException("--jaccard must lie in [0, 1]: " + text);
        }
        return value;
    }
}
