package miners;

import java.util.Arrays;
import java.util.Comparator;
import java.util.Locale;

/**
 * A rule group as the rule file gives it: the items of its antecedent, the class it predicts,
 * its confidence and support (a number of rows of that class), and the data rows that hold
 * it. Rows are 0-based data row numbers.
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

    /**
     * @param items      the items of the antecedent, in the rule file's order
     * @param classLabel the class it predicts
     * @param confidence the share of rows of that class among the rows holding the items
     * @param support    the number of rows of that class holding the items
     * @param rows       the data rows holding the items, in the rule file's order
     */
    public RuleGroup(int[] items, int classLabel, double confidence, int support, int[] rows) {
        this.items = items.clone();
        this.classLabel = classLabel;
        this.confidence = confidence;
        this.support = support;
        this.rows = rows.clone();
    }

    /** @return the items of the antecedent, in the rule file's order */
    public int[] items() {
        return items.clone();
    }

    /** @return the class the group predicts */
    public int classLabel() {
        return classLabel;
    }

    /** @return the confidence as the rule file writes it (six decimals) */
    public double confidence() {
        return confidence;
    }

    /** @return the number of rows of the class that hold the group's items */
    public int support() {
        return support;
    }

    /**
     * The rows the rule file lists for the group: the rows of the class holding its items
     * that the search met, then the rows (of either class) that hold every frequent item,
     * which the library sets aside and lists for every group. Empty for the one rule of a
     * run without search, whose file line lists no rows.
     *
     * @return data row numbers, in the rule file's order
     */
    public int[] rows() {
        return rows.clone();
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof RuleGroup)) {
            return false;
        }
        RuleGroup group = (RuleGroup) other;
        return Arrays.equals(items, group.items) && classLabel == group.classLabel
                && confidence == group.confidence && support == group.support
                && Arrays.equals(rows, group.rows);
    }

    @Override
    public int hashCode() {
        return Arrays.hashCode(items) * 31 + support;
    }

    /**
     * @return the items ascending and the figures, for instance
     *     {@code items [4, 9, 17] => class 1 (confidence 0.857143, support 6, 8 rows)}
     */
    @Override
    public String toString() {
        int[] ascending = items.clone();
        Arrays.sort(ascending);
        return String.format(Locale.ROOT, "items %s => class %d (confidence %.6f, support %d,"
                        + " %d rows)",
                Arrays.toString(ascending), classLabel, confidence, support, rows.length);
    }
}
