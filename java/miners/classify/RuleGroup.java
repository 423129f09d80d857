package miners.classify;

import java.util.BitSet;

/**
 * A rule group mined for one class: its full antecedent, confidence and support, the
 * training rows holding it, its level (1 when it stands first in some row's top-k list,
 * 2 when second at best, ...) and the short rules that stand for it.
 */
public final class RuleGroup {
    final int classIndex;
    final int[] items;
    final double confidence;
    final int support;
    final BitSet rows;
    final int level;
    int[][] shortRules = new int[0][];

    RuleGroup(int classIndex, int[] items, double confidence, int support, BitSet rows,
            int level) {
        this.classIndex = classIndex;
        this.items = items;
        this.confidence = confidence;
        this.support = support;
        this.rows = rows;
        this.level = level;
    }

    public int level() {
        return level;
    }

    public double confidence() {
        return confidence;
    }

    public int support() {
        return support;
    }

    public int itemCount() {
        return items.length;
    }

    /** The short antecedents, each ascending item ids. */
    public int[][] shortRules() {
        return shortRules.clone();
    }

    /** The first short rule whose items all stand in the sample's item set, or null. */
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
