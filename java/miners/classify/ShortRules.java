package miners.classify;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;

/**
 * The shortest antecedents drawn from a rule group's items that leave out the training rows
 * of the other classes, but for at most {@code exceptions} of them. Every item of the group
 * holds in all of its rows, so an antecedent leaves out a row when one of its items is
 * missing from that row: a set cover of the rows to leave out. Covers are searched exactly
 * up to {@code maxLength} items, visiting at most {@code nodeBudget} search nodes; when none
 * is found, one greedy cover (maybe longer, with no exception) stands for the group.
 */
final class ShortRules {
    private final List<BitSet> excludes = new ArrayList<>();
    private final List<int[]> itemsExcluding = new ArrayList<>();
    /** Covers as ascending set numbers, in lexicographic order. */
    private final Set<List<Integer>> covers = new TreeSet<>(ShortRules::lexicographic);
    private final int maxRules;
    private final int exceptions;
    private int nodesLeft;

    private ShortRules(int maxRules, int nodeBudget, int exceptions) {
        this.maxRules = maxRules;
        this.nodesLeft = nodeBudget;
        this.exceptions = exceptions;
    }

    /**
     * @param outside   the rows to leave out
     * @param itemRows  the training rows holding each item, indexed by item id
     * @return at most maxRules antecedents, each ascending item ids; empty when no
     *         antecedent from the group's items leaves out the rows
     */
    static int[][] find(int[] groupItems, BitSet outside, BitSet[] itemRows, int maxLength,
            int maxRules, int nodeBudget, int exceptions) {
        int[] items = groupItems.clone();
        Arrays.sort(items);
        if (outside.isEmpty()) {
            return new int[][] {{items[0]}};
        }
        ShortRules search = new ShortRules(maxRules, nodeBudget, exceptions);
        search.groupByExcludedRows(items, outside, itemRows);
        for (int length = 1; length <= maxLength && search.covers.isEmpty(); length++) {
            search.cover(outside, new ArrayList<>(), length, 0);
        }
        if (search.covers.isEmpty()) {
            search.greedyCover(outside);
        }
        return search.expand();
    }

    /** Items that leave out the same rows are interchangeable; the search sees each set once. */
    private void groupByExcludedRows(int[] items, BitSet outside, BitSet[] itemRows) {
        Map<BitSet, List<Integer>> byExcluded = new LinkedHashMap<>();
        for (int item : items) {
            BitSet excluded = (BitSet) outside.clone();
            excluded.andNot(itemRows[item]);
            if (!excluded.isEmpty()) {
                byExcluded.computeIfAbsent(excluded, key -> new ArrayList<>()).add(item);
            }
        }
        for (Map.Entry<BitSet, List<Integer>> entry : byExcluded.entrySet()) {
            excludes.add(entry.getKey());
            itemsExcluding.add(entry.getValue().stream().mapToInt(Integer::intValue).toArray());
        }
    }

    /**
     * Depth-first search for covers of at most the given length: the lowest uncovered row
     * is either left out by one of the chosen sets, so only the sets that leave it out are
     * tried there, or taken as one of the exceptions. A cover reached in several orders is
     * kept once, in ascending order.
     */
    private void cover(BitSet uncovered, List<Integer> chosen, int length, int excepted) {
        if (!chosen.isEmpty() && uncovered.cardinality() <= exceptions - excepted) {
            List<Integer> found = new ArrayList<>(chosen);
            found.sort(null);
            covers.add(found);
            return;
        }
        if (uncovered.isEmpty() || chosen.size() == length || covers.size() >= maxRules
                || nodesLeft-- <= 0) {
            return;
        }
        int row = uncovered.nextSetBit(0);
        for (int set = 0; set < excludes.size(); set++) {
            if (excludes.get(set).get(row)) {
                BitSet rest = (BitSet) uncovered.clone();
                rest.andNot(excludes.get(set));
                chosen.add(set);
                cover(rest, chosen, length, excepted);
                chosen.remove(chosen.size() - 1);
            }
        }
        if (excepted < exceptions) {
            BitSet rest = (BitSet) uncovered.clone();
            rest.clear(row);
            cover(rest, chosen, length, excepted + 1);
        }
    }

    private void greedyCover(BitSet outside) {
        BitSet uncovered = (BitSet) outside.clone();
        List<Integer> chosen = new ArrayList<>();
        while (!uncovered.isEmpty()) {
            int best = -1;
            int bestCount = 0;
            for (int set = 0; set < excludes.size(); set++) {
                BitSet covered = (BitSet) excludes.get(set).clone();
                covered.and(uncovered);
                if (covered.cardinality() > bestCount) {
                    best = set;
                    bestCount = covered.cardinality();
                }
            }
            if (best < 0) {
                return;
            }
            chosen.add(best);
            uncovered.andNot(excludes.get(best));
        }
        chosen.sort(null);
        covers.add(chosen);
    }

    private static int lexicographic(List<Integer> a, List<Integer> b) {
        for (int i = 0; i < Math.min(a.size(), b.size()); i++) {
            int order = Integer.compare(a.get(i), b.get(i));
            if (order != 0) {
                return order;
            }
        }
        return Integer.compare(a.size(), b.size());
    }

    /** Each cover of item sets gives one antecedent per choice of an item from every set. */
    private int[][] expand() {
        List<int[]> rules = new ArrayList<>();
        for (List<Integer> cover : covers) {
            int[] choice = new int[cover.size()];
            do {
                int[] rule = new int[cover.size()];
                for (int i = 0; i < rule.length; i++) {
                    rule[i] = itemsExcluding.get(cover.get(i))[choice[i]];
                }
                Arrays.sort(rule);
                rules.add(rule);
            } while (rules.size() < maxRules && nextChoice(choice, cover));
        }
        return rules.subList(0, Math.min(rules.size(), maxRules)).toArray(new int[0][]);
    }

    private boolean nextChoice(int[] choice, List<Integer> cover) {
        for (int i = choice.length - 1; i >= 0; i--) {
            if (++choice[i] < itemsExcluding.get(cover.get(i)).length) {
                return true;
            }
            choice[i] = 0;
        }
        return false;
    }
}
