package miners;

import java.util.Arrays;
import java.util.Comparator;

/**
 * A rule group as the rule file gives it: the items of its antecedent, the class it
 * predicts, its confidence and support (a number of rows of that class), the rows that hold
 * it, and apart from those the rows that hold every frequent item (and so this group too).
 * Rows are 0-based data row numbers.
 */
public final class RuleGroup {
    /** Best first: higher confidence, then higher support. */
    public static final Comparator<RuleGroup> BEST_FIRST =
            Comparator.comparingDouble(RuleGroup::confidence)
                    .thenComparingInt(RuleGroup::support)
                    .reversed();

    private final int[] items;
    private final int classLabel;
    private final double confidence;
    private final int support;
    private final int[] rows;
    private final int[] rowsHoldingEveryFrequentItem;

    public RuleGroup(int[] items, int classLabel, double confidence, int support, int[] rows,
            int[] rowsHoldingEveryFrequentItem) {
        this.items = items.clone();
        this.classLabel = classLabel;
        this.confidence = confidence;
        this.support = support;
        this.rows = rows.clone();
        this.rowsHoldingEveryFrequentItem = rowsHoldingEveryFrequentItem.clone();
    }

    /** The items of the antecedent, in the order the rule file lists them. */
    public int[] items() {
        return items.clone();
    }

    public int classLabel() {
        return classLabel;
    }

    /** The confidence as the rule file writes it (six decimals). */
    public double confidence() {
        return confidence;
    }

    public int support() {
        return support;
    }

    /**
     * The rows the rule file lists for this group before the rows holding every frequent
     * item: the rows of the target class that hold it.
     */
    public int[] rows() {
        return rows.clone();
    }

    /** The rows, of either class, that hold every frequent item; empty when not known. */
    public int[] rowsHoldingEveryFrequentItem() {
        return rowsHoldingEveryFrequentItem.clone();
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof RuleGroup)) {
            return false;
        }
        RuleGroup group = (RuleGroup) other;
        return Arrays.equals(items, group.items) && classLabel == group.classLabel
                && confidence == group.confidence && support == group.support
                && Arrays.equals(rows, group.rows)
                && Arrays.equals(rowsHoldingEveryFrequentItem, group.rowsHoldingEveryFrequentItem);
    }

    @Override
    public int hashCode() {
        return Arrays.hashCode(items) * 31 + support;
    }

    @Override
    public String toString() {
        return Arrays.toString(items) + " -> " + classLabel + " (confidence " + confidence
                + ", support " + support + ", rows " + Arrays.toString(rows) + " + "
                + Arrays.toString(rowsHoldingEveryFrequentItem) + ")";
    }
}
