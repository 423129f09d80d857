package miners.report;

import static org.junit.Assert.assertEquals;

import java.util.ArrayList;
import java.util.List;
import miners.RegCluster;
import org.junit.Test;

/**
 * Cells are member genes × chain conditions. A (12 cells) and C (12 cells) share none;
 * B (9 cells) lies inside A: Jaccard 9/12 = 0.75; D (6 cells) shares 4 cells with A
 * (Jaccard 4/14 = 0.29) and 2 with C (2/16 = 0.125).
 */
public class ClusterSelectionTest {
    private static final Cluster A =
            cluster(0, new int[] {0, 1, 2}, new int[] {0, 1, 2}, new int[] {3});
    private static final Cluster B =
            cluster(1, new int[] {2, 1, 0}, new int[] {0, 1, 2}, new int[0]);
    private static final Cluster C =
            cluster(2, new int[] {3, 0, 1}, new int[] {4, 5}, new int[] {6, 7});
    private static final Cluster D =
            cluster(3, new int[] {1, 0}, new int[] {2, 3, 4}, new int[0]);

    private static Cluster cluster(int number, int[] chain, int[] pMembers, int[] nMembers) {
        return new Cluster(number, new RegCluster(chain, pMembers, nMembers));
    }

    private static String numbers(List<Cluster> clusters) {
        List<Integer> numbers = new ArrayList<>();
        for (Cluster c : clusters) {
            numbers.add(c.number());
        }
        return numbers.toString();
    }

    @Test
    public void aClusterOverlappingALargerKeptOneByMoreThanTheFractionIsDropped() {
        Object[][] cases = {
            {1.0, "[0, 2, 1, 3]"},
            {0.75, "[0, 2, 1, 3]"},
            {0.5, "[0, 2, 3]"},
            {0.25, "[0, 2]"},
        };
        for (Object[] c : cases) {
            assertEquals("Jaccard " + c[0], c[1],
                    numbers(ClusterSelection.dropRedundant(List.of(D, C, B, A), (double) c[0])));
        }
    }
}
