package miners.classify;

import java.util.BitSet;

/**
 * A rule group mined for one class: its full antecedent, confidence and support, its level
 * (1 when it stands first in some row's top-k list, 2 when second at best, ...) and the
 * short rules that stand for it.
 */
public final class LevelledGroup {
    final int classIndex;
    final int[] items;
    final double confidence;
    final int support;
    final int level;
    int[][] shortRules = new int[0][];

    LevelledGroup(int classIndex, int[] items, double confidence, int support, int level) {
        this.classIndex = classIndex;
        this.items = items;
        this.confidence = confidence;
        this.support = support;
        this.level = level;
    }

    /**
     * @return 1 when the group stands first in some row's top-k list, 2 when second at best,
     *     and so on
     */
    public int level() {
        return level;
    }

    /** @return the group's confidence */
    public double confidence() {
        return confidence;
    }

    /** @return the group's support, a number of samples of its class */
    public int support() {
        return support;
    }

    /** @return the number of items of the full antecedent */
    public int itemCount() {
        return items.length;
    }

    /** @return the short antecedents, each ascending item ids */
    public int[][] shortRules() {
        return shortRules.clone();
    }

    /** The share of the short rules that hold in the sample's item set. */
    double holdingShare(BitSet sampleItems) {
        int holding = 0;
        for (int[] rule : shortRules) {
            holding += holds(rule, sampleItems) ? 1 : 0;
        }
        return (double) holding / shortRules.length;
    }

    /** The first short rule that holds in the sample's item set, or null. */
    int[] firstHolding(BitSet sampleItems) {
        for (int[] rule : shortRules) {
            if (holds(rule, sampleItems)) {
                return rule;
            }
        }
        return null;
    }

    private static boolean holds(int[] rule, BitSet sampleItems) {
        for (int item : rule) {
            if (!sampleItems.get(item)) {
                return false;
            }
        }
        return true;
    }
}
