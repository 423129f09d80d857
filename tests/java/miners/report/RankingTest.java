package miners.report;

import static org.junit.Assert.assertEquals;

import java.util.Arrays;
import java.util.List;
import miners.RegCluster;
import org.junit.Test;

/** Four clusters: sizes (cells) 12, 12, 6, 4 and z-scores 1, 2, 9, 3. */
public class RankingTest {
    private static final List<RegCluster> CLUSTERS = List.of(
            new RegCluster(new int[] {0, 1, 2}, new int[] {0, 1, 2, 3}, new int[0]),
            new RegCluster(new int[] {0, 1, 2, 3}, new int[] {0, 1}, new int[] {2}),
            new RegCluster(new int[] {0, 1}, new int[] {0, 1, 2}, new int[0]),
            new RegCluster(new int[] {0, 1}, new int[] {0}, new int[] {1}));
    private static final Coherence.Score[] SCORES = {
        new Coherence.Score(0.1, 1, 0.5), new Coherence.Score(0.2, 2, 0.3),
        new Coherence.Score(0.9, 9, 0.01), new Coherence.Score(0.3, 3, 0.2)};

    @Test
    public void eachKeyOrdersTheClusters() {
        Object[][] cases = {
            // equal sizes: the longer chain first
            {Ranking.SIZE, "[1, 0, 2, 3]"},
            {Ranking.SCORE, "[2, 3, 1, 0]"},
            // places summed: 1 → 0 + 2, 2 → 2 + 0, 0 → 1 + 3, 3 → 3 + 1; ties by size
            {Ranking.BOTH, "[1, 2, 0, 3]"},
        };
        for (Object[] c : cases) {
            assertEquals(c[0].toString(), c[1],
                    Arrays.toString(((Ranking) c[0]).order(CLUSTERS, SCORES)));
        }
    }
}
