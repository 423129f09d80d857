package miners.classify;

import static org.junit.Assert.assertArrayEquals;

import java.util.BitSet;
import org.junit.Test;

/**
 * A hand-worked group over six training rows holding items 1 … 5 in rows 0, 1, 2. Outside
 * the group, item 1 is missing from rows 4 and 5, item 2 from 3 and 5, item 3 from 3 and 4,
 * item 4 from none, and item 5 from 3, 4 and 5.
 */
public class ShortRulesTest {
    private static final BitSet[] ITEM_ROWS = {
        null, rows(0, 1, 2, 3), rows(0, 1, 2, 4), rows(0, 1, 2, 5), rows(0, 1, 2, 3, 4, 5),
        rows(0, 1, 2), rows(0, 1, 2),
    };

    private static BitSet rows(int... rows) {
        BitSet set = new BitSet();
        for (int row : rows) {
            set.set(row);
        }
        return set;
    }

    /** Short rules leaving out rows 3, 4 and 5 but for the given number of them. */
    private static int[][] find(int[] items, int maxLength, int maxRules, int exceptions) {
        return ShortRules.find(items, rows(3, 4, 5), ITEM_ROWS, maxLength, maxRules, 1000,
                exceptions);
    }

    private static int[][] find(int[] items, int maxLength, int maxRules) {
        return find(items, maxLength, maxRules, 0);
    }

    @Test
    public void aSingleItemThatHoldsOnlyInTheGroupRowsIsTheShortRule() {
        assertArrayEquals(new int[][] {{5}}, find(new int[] {1, 2, 3, 4, 5}, 3, 20));
    }

    @Test
    public void interchangeableItemsEachGiveARule() {
        assertArrayEquals(new int[][] {{5}, {6}}, find(new int[] {6, 5, 1}, 3, 20));
    }

    @Test
    public void everyPairThatLeavesOutAllOtherRowsIsFoundOnce() {
        assertArrayEquals(new int[][] {{1, 2}, {1, 3}, {2, 3}},
                find(new int[] {1, 2, 3, 4}, 3, 20));
        assertArrayEquals(new int[][] {{1, 2}}, find(new int[] {1, 2, 3, 4}, 3, 1));
    }

    /** Items 1, 2 and 3 each leave out two of the three rows; item 4 leaves out none. */
    @Test
    public void anExceptionLetsARuleHoldInOneRowToLeaveOut() {
        assertArrayEquals(new int[][] {{1}, {2}, {3}}, find(new int[] {1, 2, 3, 4}, 3, 20, 1));
    }

    @Test
    public void beyondTheLengthBoundOneGreedyRuleStandsForTheGroup() {
        assertArrayEquals(new int[][] {{1, 2}}, find(new int[] {1, 2, 3}, 1, 20));
    }
}
