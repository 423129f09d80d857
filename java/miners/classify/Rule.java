package miners.classify;

import java.util.Arrays;
import java.util.BitSet;
import java.util.Locale;

/**
 * A rule of the classifier: when every one of its items holds in a sample, the sample votes
 * for its class with the rule's weight. Support and exceptions are counted on the training
 * samples: those of the rule's class, and those of other classes, that hold every item.
 */
public final class Rule {
    final int classIndex;
    /** Ascending item ids. */
    final int[] items;
    final int support;
    final int exceptions;

    Rule(int classIndex, int[] items, int support, int exceptions) {
        this.classIndex = classIndex;
        this.items = items;
        this.support = support;
        this.exceptions = exceptions;
    }

    /** The rule with these items, its support and exceptions counted on the training rows. */
    static Rule measure(int classIndex, int[] items, BitSet[] itemRows, int[] rowClass) {
        BitSet rows = (BitSet) itemRows[items[0]].clone();
        for (int item : items) {
            rows.and(itemRows[item]);
        }
        int support = 0;
        for (int row = rows.nextSetBit(0); row >= 0; row = rows.nextSetBit(row + 1)) {
            support += rowClass[row] == classIndex ? 1 : 0;
        }
        return new Rule(classIndex, items, support, rows.cardinality() - support);
    }

    /** @return the training samples of the rule's class that satisfy it */
    public int support() {
        return support;
    }

    /** @return the training samples of other classes that satisfy it */
    public int exceptions() {
        return exceptions;
    }

    /** @return support / (support + exceptions) on the training samples */
    public double confidence() {
        return (double) support / (support + exceptions);
    }

    /** @return the number of conditions (items) */
    public int conditionCount() {
        return items.length;
    }

    /** Confidence × the share of its class's training samples that satisfy it. */
    double weight(int classSize) {
        return confidence() * support / classSize;
    }

    /** How many of the rule's items the sample lacks. */
    int missingItems(BitSet sampleItems) {
        int missing = 0;
        for (int item : items) {
            missing += sampleItems.get(item) ? 0 : 1;
        }
        return missing;
    }

    /** The rule as text: its conditions with gene names, its class and training figures. */
    String describe(Discretisation discretisation, String className) {
        String[] conditions = Arrays.stream(items)
                .mapToObj(item -> discretisation.item(item).toString())
                .toArray(String[]::new);
        return String.join(" and ", conditions) + " => " + className + String.format(Locale.ROOT,
                " (confidence %.3f, support %d)", confidence(), support);
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Rule && ((Rule) other).classIndex == classIndex
                && Arrays.equals(((Rule) other).items, items);
    }

    @Override
    public int hashCode() {
        return 31 * classIndex + Arrays.hashCode(items);
    }
}
