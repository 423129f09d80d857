package miners.report;

import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.io.PrintStream;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import miners.ExpressionMatrix;
import miners.RegCluster;
import org.junit.Test;

/**
 * The FDR from shuffled copies, mined through the library: a cluster planted in noise stands
 * far above what the shuffles find (the first family holding nearly all of it); in pure noise the data finds no more than its shuffles.
 */
public class SignificanceTest {
    private static final int GENES = 120;
    private static final int CONDITIONS = 8;
    private static final int PLANTED = 20;
    private static final MiningParameters PARAMETERS =
            new MiningParameters(0.1, 5, 3, 0.5, "given", 0);
    private static final PrintStream QUIET = new PrintStream(OutputStream.nullOutputStream());

    /** Standard normal noise; the first PLANTED genes rise in step over six conditions. */
    private static ExpressionMatrix matrix(boolean planted) {
        Random random = new Random(5);
        float[][] values = new float[GENES][CONDITIONS];
        List<String> genes = new ArrayList<>();
        for (int g = 0; g < GENES; g++) {
            genes.add("g" + g);
            for (int c = 0; c < CONDITIONS; c++) {
                values[g][c] = (float) random.nextGaussian();
                if (planted && g < PLANTED && c < 6) {
                    values[g][c] = c + (float) random.nextGaussian() * 0.05f;
                }
            }
        }
        List<String> conditions = new ArrayList<>();
        for (int c = 0; c < CONDITIONS; c++) {
            conditions.add("t" + c);
        }
        return new ExpressionMatrix(values, genes, conditions);
    }

    private static Analysis analyse(ExpressionMatrix matrix) throws IOException {
        List<RegCluster> clusters = PARAMETERS.miner().mine(matrix).clusters();
        ShuffledSearches nulls = ShuffledSearches.mine(matrix, PARAMETERS, 10, 1, QUIET);
        return new Analysis(matrix, clusters, new Coherence(matrix, 20, 1), Ranking.SIZE, 0.5,
                nulls);
    }

    @Test
    public void aPlantedClusterIsSignificant() throws IOException {
        Analysis analysis = analyse(matrix(true));
        int planted = -1;
        for (int family = 0; family < analysis.families.count() && planted < 0; family++) {
            RegCluster c = analysis.clusters.get(analysis.families.members(family)[0]);
            long plantedMembers = Arrays.stream(Analysis.members(c)).filter(g -> g < PLANTED)
                    .count();
            planted = plantedMembers >= PLANTED - 2 ? family : -1;
        }
        assertTrue("no family holds the planted cluster", planted >= 0);
        assertTrue("FDR " + analysis.fdr[planted], analysis.fdr[planted] <= 0.05);
    }

    @Test
    public void pureNoiseIsNot() throws IOException {
        Analysis analysis = analyse(matrix(false));
        double sum = 0;
        for (double fdr : analysis.fdr) {
            sum += fdr;
        }
        double mean = sum / analysis.fdr.length;
        assertTrue(analysis.families.count() + " families, mean FDR " + mean, mean >= 0.7);
    }
}
