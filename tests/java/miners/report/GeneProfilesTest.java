package miners.report;

import static org.junit.Assert.assertArrayEquals;

import java.util.List;
import miners.ExpressionMatrix;
import org.junit.Test;

public class GeneProfilesTest {
    @Test
    public void eachGeneIsCentredAndScaledOverAllConditions() {
        float[][] z = GeneProfiles.zScores(new ExpressionMatrix(
                new float[][] {{1, 2, 3, 6}, {100, 100, 100, 100}, {-5, 5, -5, 5}},
                List.of("a", "b", "c"), List.of("c1", "c2", "c3", "c4")));
        // mean 3, population standard deviation sqrt(3.5)
        float s = (float) Math.sqrt(3.5);
        assertArrayEquals(new float[] {-2 / s, -1 / s, 0, 3 / s}, z[0], 1e-6f);
        assertArrayEquals(new float[] {0, 0, 0, 0}, z[1], 0);
        assertArrayEquals(new float[] {-1, 1, -1, 1}, z[2], 1e-6f);
    }
}
