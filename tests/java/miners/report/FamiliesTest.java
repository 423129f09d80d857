package miners.report;

import static org.junit.Assert.assertEquals;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import miners.RegCluster;
import org.junit.Test;

/**
 * Clusters in rank order (their place in the list is their rank), each against the families
 * formed by those before it.
 */
public class FamiliesTest {
    private static RegCluster cluster(int[] chain, int... genes) {
        return new RegCluster(chain, genes, new int[0]);
    }

    private static String families(double maxJaccard, RegCluster... clusters) {
        int[] rankOrder = new int[clusters.length];
        Arrays.setAll(rankOrder, i -> i);
        Families families = new Families(Arrays.asList(clusters), rankOrder, maxJaccard);
        List<String> out = new ArrayList<>();
        for (int f = 0; f < families.count(); f++) {
            out.add(Arrays.toString(families.members(f)));
        }
        return String.join(" ", out);
    }

    @Test
    public void nearCopiesJoinTheBestRankedRepresentative() {
        RegCluster head = cluster(new int[] {9, 10, 6, 5}, 1, 2, 3, 4);
        Object[][] cases = {
            // same first two conditions, 3 of 4 genes shared: a near-copy
            {cluster(new int[] {9, 10, 3}, 1, 2, 3, 7), 1.0, "[0, 1]"},
            // the same two conditions in the other order: a family of its own
            {cluster(new int[] {10, 9, 3}, 1, 2, 3, 7), 1.0, "[0] [1]"},
            // exactly half the genes of the smaller one: not more than half
            {cluster(new int[] {9, 10}, 1, 2, 7, 8), 1.0, "[0] [1]"},
            // more than half the genes of the smaller one, though not of the larger one
            {cluster(new int[] {9, 10}, 1, 2), 1.0, "[0, 1]"},
            // another start, but cells overlapping by 12 / 16 > 0.5
            {cluster(new int[] {6, 5, 9}, 1, 2, 3, 4), 0.5, "[0, 1]"},
            {cluster(new int[] {6, 5, 9}, 1, 2, 3, 4), 0.75, "[0] [1]"},
            // a single condition is a start of its own
            {cluster(new int[] {9}, 1, 2, 3), 1.0, "[0] [1]"},
        };
        for (Object[] c : cases) {
            assertEquals(c[0].toString(), c[2], families((double) c[1], head, (RegCluster) c[0]));
        }
    }

    @Test
    public void aClusterJoinsTheFirstFamilyItCopiesAndNeverAMember() {
        RegCluster first = cluster(new int[] {0, 1}, 1, 2, 3);
        RegCluster second = cluster(new int[] {0, 2}, 4, 5, 6);
        RegCluster copiesBoth = cluster(new int[] {0, 1, 2}, 1, 2, 4, 5);
        // shares its start and genes with copiesBoth only, a member rather than a representative
        RegCluster copiesMember = cluster(new int[] {0, 1}, 4, 5, 9);
        assertEquals("[0, 2] [1] [3]", families(1.0, first, second, copiesBoth, copiesMember));
    }
}
