package miners.classify;

import java.util.Arrays;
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
