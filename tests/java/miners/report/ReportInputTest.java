package miners.report;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import miners.ExpressionMatrix;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Inputs the report refuses rather than drawing a plausible page: bad matrices and name
 * files, result files cut short or of another matrix or run, clusters whose members do not
 * move the way their chain says, malformed gene sets. One message naming the file and the
 * place.
 */
public class ReportInputTest {
    private static final String MATRIX = "title\n@data\n1,2,3\n4,5,6\n7,8,9\n";
    /** The same genes with one more in front, as a result of another matrix would see them. */
    private static final String SHIFTED = "title\n@data\n3,2,1\n1,2,3\n4,5,6\n";
    private static final String HEADER = "Conditions (No. p-members: No. n-members): gene number"
            + " for p-members ; gene number for p-members\n";
    private static final String LOG = "regthreshold: 0.20 \nMinGene: 2 \nMinC: 2 \n"
            + "epsilon: 0.50 \n#gene: 3 \n#condition: 3 \ndatafile: m.txt \n";

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path file(String name, String content) throws IOException {
        return Files.write(folder.getRoot().toPath().resolve(name),
                content.getBytes(StandardCharsets.UTF_8));
    }

    private String problem(String matrix, String genes, String result, String log, String gmt)
            throws IOException {
        Path resultFile = file("result.txt", result);
        try {
            Path matrixFile = file("m.txt", matrix);
            ExpressionMatrix m = ReportMatrix.read(matrixFile,
                    genes == null ? null : file("genes.txt", genes), null, new ArrayList<>());
            RunLog runLog = log == null ? null : RunLog.read(file("run.log", log));
            ResultCheck.readChecked(resultFile, matrixFile, m, runLog,
                    runLog == null ? null : runLog.parameters);
            if (gmt != null) {
                GeneSets.read(file("sets.gmt", gmt), m);
            }
        } catch (IOException e) {
            return e.getMessage().replace(folder.getRoot() + "/", "");
        }
        fail("accepted");
        return null;
    }

    @Test
    public void eachProblemIsNamed() throws IOException {
        String cluster = HEADER + "0 1 (1:0): 0 ; \n";
        String twoClusters = HEADER + "0 2 (2:0): 0 1 ; \n0 1 2 (2:0): 1 2 ; \n";
        String[][] cases = {
            {"title\n1,2\n", null, cluster, null,
                "m.txt: no line starts with \"@data\"; expected it at the end of the header"},
            {"@data\n1,2,3\n4,5\n", null, HEADER, null,
                "m.txt: line 3: 2 values; expected 3 as on the first gene's line (one gene per"
                        + " line)"},
            {"@data\n1,x,3\n", null, HEADER, null, "m.txt: line 2: \"x\" is not a number;"
                        + " expected decimal numbers separated by commas or blanks"},
            {MATRIX, "A\nB\n", HEADER, null, "genes.txt: 2 names, the matrix has 3 genes"},
            {MATRIX, null, HEADER + "0 2 (2:0): 0 1 ; \n1 2 (1:0): 9 ; \n", null,
                "result.txt: cluster 1: gene 9 is not in the matrix (3 genes)"},
            {MATRIX, null, HEADER + "0 3 (1:0): 0 ; \n", null,
                "result.txt: cluster 0: condition 3 is not in the matrix (3 conditions)"},
            // cut after a line end, and mid-number ("1" of "12"): both refused with a log
            {MATRIX, null, HEADER + "0 2 (2:0): 0 1 ; \n", LOG + "number of discovered"
                        + " clusters: 2.\n", "result.txt: 1 clusters, the run's log run.log"
                        + " reports 2: the file is incomplete or belongs to another run"},
            {MATRIX, null, HEADER + "0 2 (2:0): 0 1", null, "result.txt: the last line has no"
                        + " line end: the file was cut (a run still writing, or a copy broken"
                        + " off); expected the whole result file"},
            {MATRIX, null, HEADER + "0 2 (2:0): 0 1 ; 2 \n", null,
                "result.txt: line 2: member counts do not match the members"},
            // mined on another matrix: the log says so first, else the first member that
            // does not move as its chain says
            {SHIFTED, null, twoClusters, LOG.replace("#gene: 3", "#gene: 4"), "run.log: the run"
                        + " mined 4 genes × 3 conditions (m.txt), m.txt has 3 × 3: the result"
                        + " belongs to another matrix"},
            {SHIFTED, null, twoClusters, null, "result.txt: cluster 0 (line 2): p-member 0 (0)"
                        + " rises by -2 from c1 to c3 (3 → 1) in m.txt; the result was likely mined"
                        + " on another matrix (or one with its genes in another order)"},
            // rising, but by less than the threshold share of the gene's range
            {"@data\n1,10,2\n4,5,6\n7,8,9\n", null, twoClusters, LOG, "result.txt: cluster 0"
                        + " (line 2): p-member 0 (0) rises by 1 from c1 to c3 (1 → 2), less than"
                        + " the threshold share of its range in m.txt; the result was likely"
                        + " mined on another matrix (or one with its genes in another order), or"
                        + " with other parameters than regthreshold 0.2, MinGene 2, MinC 2,"
                        + " epsilon 0.5 (read from run.log)"},
            {MATRIX, null, cluster, "MinGene: 2\n", "run.log: no line \"#gene: ...\"; expected"
                        + " the standard output of the run that wrote the result file"},
            // gene sets: a line without genes (or not tab-separated), a name given twice
            {MATRIX, null, cluster, null, "A\tfirst\t0\t1\n\nB description 0 1\n",
                "sets.gmt: line 3: expected a set name, a description and at least one gene,"
                        + " separated by tabs"},
            {MATRIX, null, cluster, null, "A\t\t0\nB\tx\t\t\n", "sets.gmt: line 2: expected a"
                        + " set name, a description and at least one gene, separated by tabs"},
            {MATRIX, null, cluster, null, "A\tx\t0\nA\ty\t1\n",
                "sets.gmt: line 2: the set \"A\" is named a second time"},
        };
        for (String[] c : cases) {
            assertEquals(c[c.length - 1],
                    problem(c[0], c[1], c[2], c[3], c.length > 5 ? c[4] : null));
        }
    }
}
