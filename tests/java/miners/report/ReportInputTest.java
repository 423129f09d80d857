package miners.report;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import miners.ExpressionMatrix;
import miners.OutputFiles;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Bad matrices, name files and clusters outside the matrix: one message naming the file and
 * the place (the result file's own lines are checked by its reader).
 */
public class ReportInputTest {
    private static final String MATRIX = "title\n@data\n1,2,3\n4,5,6\n7,8,9\n";
    private static final String HEADER = "Conditions (No. p-members: No. n-members): gene number"
            + " for p-members ; gene number for p-members\n";

    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    private Path file(String name, String content) throws IOException {
        return Files.write(folder.getRoot().toPath().resolve(name),
                content.getBytes(StandardCharsets.UTF_8));
    }

    private String problem(String matrix, String genes, String result) throws IOException {
        Path resultFile = file("result.txt", result);
        try {
            ExpressionMatrix m = ReportCommand.readMatrix(file("m.txt", matrix),
                    genes == null ? null : file("genes.txt", genes), null);
            for (Cluster cluster : Cluster.numbered(OutputFiles.readRegClusters(resultFile))) {
                ReportCommand.check(cluster, m, resultFile);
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
        String[][] cases = {
            {"title\n1,2\n", null, cluster,
                "m.txt: no line starts with \"@data\"; expected it at the end of the header"},
            {"@data\n1,2,3\n4,5\n", null, HEADER,
                "m.txt: line 3: 2 values; expected 3 as on the first gene's line (one gene per"
                        + " line)"},
            {"@data\n1,x,3\n", null, HEADER, "m.txt: line 2: \"x\" is not a number; expected"
                        + " decimal numbers separated by commas or blanks"},
            {MATRIX, "A\nB\n", HEADER, "genes.txt: 2 names, the matrix has 3 genes"},
            {MATRIX, null, HEADER + "0 2 (1:1): 0 ; 1\n1 2 (1:0): 9 ; \n",
                "result.txt: cluster 1: gene 9 is not in the matrix (3 genes)"},
            {MATRIX, null, HEADER + "0 3 (1:0): 0 ; \n",
                "result.txt: cluster 0: condition 3 is not in the matrix (3 conditions)"},
        };
        for (String[] c : cases) {
            assertEquals(c[3], problem(c[0], c[1], c[2]));
        }
    }
}
