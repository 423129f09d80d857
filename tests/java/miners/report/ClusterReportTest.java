package miners.report;

import static org.junit.Assert.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import miners.ExpressionMatrix;
import miners.RegCluster;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** A report written over an earlier one in the same folder. */
public class ClusterReportTest {
    private static final ExpressionMatrix MATRIX = new ExpressionMatrix(
            new float[][] {{1, 2, 3}, {3, 2, 1}, {0, 5, 9}},
            List.of("A", "B", "C"), List.of("t0", "t1", "t2"));
    private static final RegCluster SMALL =
            new RegCluster(new int[] {1, 2}, new int[] {1}, new int[0]);
    private static final RegCluster LARGE =
            new RegCluster(new int[] {2, 0}, new int[] {0, 2}, new int[] {1});

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private static void write(Path outDir, List<RegCluster> clusters, int inPage)
            throws IOException {
        Analysis analysis = new Analysis(
                MATRIX, clusters, new Coherence(MATRIX, 10, 1), Ranking.SIZE, 0.5);
        ClusterReport.write(outDir, analysis, inPage, 2,
                new Provenance(Path.of("m.matrix"), Path.of("r.txt"), null, null, List.of()),
                null);
    }

    private static List<String> files(Path outDir) throws IOException {
        try (Stream<Path> walk = Files.walk(outDir)) {
            return walk.filter(Files::isRegularFile)
                    .map(file -> outDir.relativize(file).toString())
                    .sorted()
                    .collect(Collectors.toList());
        }
    }

    // Two families on pages of their own, then one drawn in the index: the second family's
    // page, its gene list and the pages' assets go; the user's own files stay.
    @Test
    public void earlierPagesOfFamiliesNoLongerListedAreRemoved() throws IOException {
        Path outDir = folder.getRoot().toPath().resolve("report");
        write(outDir, List.of(SMALL, LARGE), 0);
        assertEquals(List.of("assets/gene-index.js", "assets/report.css", "assets/report.js",
                "clusters.json", "clusters.tsv", "families/family-1.html",
                "families/family-2.html", "genes/cluster-0.falling.txt",
                "genes/cluster-0.rising.txt", "genes/cluster-0.txt",
                "genes/cluster-1.falling.txt", "genes/cluster-1.rising.txt",
                "genes/cluster-1.txt", "index.html"), files(outDir));
        Files.write(outDir.resolve("families/notes.txt"), List.of("mine"));
        Files.write(outDir.resolve("genes/cluster-1.txt.bak"), List.of("mine"));

        write(outDir, List.of(LARGE), 1);
        assertEquals(List.of("assets/gene-index.js", "clusters.json", "clusters.tsv",
                "families/notes.txt", "genes/cluster-0.falling.txt", "genes/cluster-0.rising.txt",
                "genes/cluster-0.txt", "genes/cluster-1.txt.bak", "index.html"), files(outDir));
    }
}
