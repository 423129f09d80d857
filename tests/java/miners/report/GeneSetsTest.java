package miners.report;

import static org.junit.Assert.assertEquals;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import miners.ExpressionMatrix;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** Enrichment of a gene list in the sets of a GMT file built here, against the matrix's genes. */
public class GeneSetsTest {
    @Rule
    public TemporaryFolder folder = new TemporaryFolder();

    @Test
    public void hypergeometricAdjustedAndMissingGenesCounted() throws IOException {
        List<String> names = new ArrayList<>();
        float[][] values = new float[10][2];
        for (int g = 0; g < 10; g++) {
            names.add("g" + g);
        }
        ExpressionMatrix matrix = new ExpressionMatrix(values, names, List.of("a", "b"));
        Path gmt = folder.getRoot().toPath().resolve("sets.gmt");
        Files.writeString(gmt, "ALL3\tholds the list\tg0\tg1\tg2\tnot-here\n"
                + "ONE\t\tg2\tg7\tg8\tg9\n"
                + "NONE\tno overlap\tg5\tg6\talso-not-here\tg5\n"
                + "OUTSIDE\tno gene in the matrix\tnot-here\n");
        GeneSets sets = GeneSets.read(gmt, matrix);
        assertEquals(2, sets.missingGenes);

        List<GeneSets.Hit> hits = sets.enrichment(new int[] {0, 1, 2});
        assertEquals(2, hits.size());
        // 3 of 3 drawn from 10 genes, 3 in the set: 1 / C(10, 3); 1 or more of 4: 1 - C(6,3)/C(10,3)
        double[][] expected = {{3, 3, 1 / 120.0, 3 / 120.0}, {1, 4, 1 - 20 / 120.0, 1}};
        for (int i = 0; i < expected.length; i++) {
            GeneSets.Hit hit = hits.get(i);
            assertEquals(expected[i][0], hit.overlap, 0);
            assertEquals(expected[i][1], hit.setSize, 0);
            assertEquals(expected[i][2], hit.p, 1e-12);
            // q = p × 3 sets tested (OUTSIDE has no gene in the matrix) / rank, at most 1
            assertEquals(expected[i][3], hit.q, 1e-12);
        }
    }
}
