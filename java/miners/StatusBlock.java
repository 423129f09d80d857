package miners;

import java.util.Arrays;

/**
 * What one call appended to "status.tmp": the number of rule groups it wrote and, for each
 * top-k slot position from the best, the rule groups standing there in at least one row's
 * list, by descending number of such rows.
 */
public final class StatusBlock {
    private final int ruleGroupCount;
    private final int[][] slots;

    /**
     * @param ruleGroupCount the number of rule groups the call wrote
     * @param slots          for each slot position from the best, the groups standing there
     */
    public StatusBlock(int ruleGroupCount, int[][] slots) {
        this.ruleGroupCount = ruleGroupCount;
        this.slots = new int[slots.length][];
        for (int s = 0; s < slots.length; s++) {
            this.slots[s] = slots[s].clone();
        }
    }

    /** @return the number of rule groups the call wrote */
    public int ruleGroupCount() {
        return ruleGroupCount;
    }

    /** @return the number of slot positions: the call's kValue */
    public int slotCount() {
        return slots.length;
    }

    /**
     * @param slot a slot position, 0 the best
     * @return the rule groups standing there, by descending number of rows
     */
    public int[] slot(int slot) {
        return slots[slot].clone();
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof StatusBlock
                && ruleGroupCount == ((StatusBlock) other).ruleGroupCount
                && Arrays.deepEquals(slots, ((StatusBlock) other).slots);
    }

    @Override
    public int hashCode() {
        return ruleGroupCount * 31 + Arrays.deepHashCode(slots);
    }

    @Override
    public String toString() {
        return ruleGroupCount + " rule groups, slots " + Arrays.deepToString(slots);
    }
}
