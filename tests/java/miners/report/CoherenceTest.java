package miners.report;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import miners.ExpressionMatrix;
import miners.RegCluster;
import org.junit.Test;

/** A matrix of 300 genes of random values; the first four genes are made to move together. */
public class CoherenceTest {
    private static final int DRAWS = 100;

    private static ExpressionMatrix matrix() {
        Random random = new Random(7);
        float[][] values = new float[300][8];
        for (float[] gene : values) {
            for (int c = 0; c < gene.length; c++) {
                gene[c] = (float) random.nextGaussian();
            }
        }
        float[] shape = {0, 1, 3, 4, 6, 2, 5, 7};
        for (int c = 0; c < 8; c++) {
            values[0][c] = shape[c];
            values[1][c] = 2 * shape[c] + 10;
            values[2][c] = shape[c] - 1;
            values[3][c] = -3 * shape[c];
        }
        List<String> genes = new ArrayList<>();
        List<String> conditions = new ArrayList<>();
        for (int g = 0; g < values.length; g++) {
            genes.add("g" + g);
        }
        for (int c = 0; c < 8; c++) {
            conditions.add("c" + c);
        }
        return new ExpressionMatrix(values, genes, conditions);
    }

    @Test
    public void sameShapesScoreOneAndStandFarAboveChance() {
        int[] chain = {0, 1, 3, 4};
        List<RegCluster> clusters = List.of(
                // shifted and scaled copies, and a mirrored one among the falling genes
                new RegCluster(chain, new int[] {0, 1, 2}, new int[] {3}),
                // the mirrored gene counted as rising instead
                new RegCluster(chain, new int[] {0, 3}, new int[0]));
        Coherence.Score[] scores = new Coherence(matrix(), DRAWS, 1).scoreAll(clusters);
        assertEquals(1, scores[0].coherence, 1e-9);
        assertEquals(1.0 / (DRAWS + 1), scores[0].pValue, 1e-12);
        assertTrue("z " + scores[0].z, scores[0].z > 3);
        assertEquals(-1, scores[1].coherence, 1e-9);
    }

    @Test
    public void randomGenesScoreNearZero() {
        int[] chain = {7, 2, 5, 0, 6};
        int[] genes = new int[20];
        for (int i = 0; i < genes.length; i++) {
            genes[i] = 100 + 7 * i;
        }
        Coherence.Score score = new Coherence(matrix(), DRAWS, 1)
                .scoreAll(List.of(new RegCluster(chain, genes, new int[0])))[0];
        assertEquals(0, score.coherence, 0.1);
        assertTrue("z " + score.z, Math.abs(score.z) < 3);
        assertTrue("p " + score.pValue, score.pValue > 0.01);
    }

    @Test
    public void theSameSeedGivesTheSameScores() {
        List<RegCluster> clusters = List.of(new RegCluster(new int[] {1, 2, 3},
                new int[] {5, 6, 7, 8}, new int[] {9}));
        assertEquals(new Coherence(matrix(), DRAWS, 3).scoreAll(clusters)[0].z,
                new Coherence(matrix(), DRAWS, 3).scoreAll(clusters)[0].z, 0);
    }
}
