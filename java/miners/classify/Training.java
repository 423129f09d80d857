package miners.classify;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.stream.IntStream;
import miners.TransactionTable;

/**
 * Training of the rule classifier on discretised samples: for every class, rule groups
 * mined against the rows of all other classes, and from each group its short rules.
 */
final class Training {
    private final TrainingOptions options;
    private final int[][] rowItems;
    private final int[] rowClass;
    private final BitSet[] itemRows;

    private Training(Discretisation discretisation, LabelledSamples training,
            TrainingOptions options) {
        this.options = options;
        int[] geneRows = discretisation.geneRowsIn(training.table());
        rowItems = new int[training.sampleCount()][];
        rowClass = new int[rowItems.length];
        for (int s = 0; s < rowItems.length; s++) {
            rowItems[s] = Arrays.stream(discretisation.items(training.table(), geneRows,
                    training.column(s))).filter(item -> item != Discretisation.NO_ITEM).toArray();
            rowClass[s] = training.classOf(s);
        }
        itemRows = new BitSet[discretisation.numItems()];
        for (int item = 0; item < itemRows.length; item++) {
            itemRows[item] = new BitSet(rowItems.length);
        }
        for (int row = 0; row < rowItems.length; row++) {
            for (int item : rowItems[row]) {
                itemRows[item].set(row);
            }
        }
    }

    /** The distinct short rules of every class, in the order they were found. */
    static List<Rule> rules(Discretisation discretisation, LabelledSamples training,
            TrainingOptions options) throws IOException {
        Training run = new Training(discretisation, training, options);
        Set<Rule> rules = new LinkedHashSet<>();
        for (int c = 0; c < training.classCount(); c++) {
            run.addRulesOf(c, rules);
        }
        return new ArrayList<>(rules);
    }

    /**
     * Mines the class in parts of at most {@code rowsPerCall} of its rows, each against all
     * rows of the other classes: the miner's row enumeration grows steeply with the rows of
     * the class, and the parts' groups together still cover every row.
     */
    private void addRulesOf(int classIndex, Set<Rule> rules) throws IOException {
        int[] members = IntStream.range(0, rowClass.length)
                .filter(row -> rowClass[row] == classIndex).toArray();
        int[] others = IntStream.range(0, rowClass.length)
                .filter(row -> rowClass[row] != classIndex).toArray();
        BitSet outside = new BitSet(rowClass.length);
        Arrays.stream(others).forEach(outside::set);
        int parts = (int) Math.ceil((double) members.length / options.rowsPerCall);
        for (int part = 0; part < parts; part++) {
            int[] rows = partOf(members, part, parts);
            TransactionTable table = tableOf(rows, others);
            for (int[] group : RuleMining.mine(table, classIndex,
                    options.supportFor(rows.length), options.kValue)) {
                for (int[] items : ShortRules.find(group, outside, itemRows,
                        options.maxRuleLength, options.rulesPerGroup, options.searchBudget,
                        options.exceptions)) {
                    rules.add(Rule.measure(classIndex, items, itemRows, rowClass));
                }
            }
        }
    }

    /** Every parts-th member from the part-th on: parts of equal size within one row. */
    private static int[] partOf(int[] members, int part, int parts) {
        return IntStream.range(0, members.length).filter(i -> i % parts == part)
                .map(i -> members[i]).toArray();
    }

    private TransactionTable tableOf(int[] rows, int[] others) {
        int[] all = IntStream.concat(Arrays.stream(rows), Arrays.stream(others)).sorted()
                .toArray();
        int[][] items = new int[all.length][];
        int[] labels = new int[all.length];
        for (int i = 0; i < all.length; i++) {
            items[i] = rowItems[all[i]];
            labels[i] = rowClass[all[i]];
        }
        return new TransactionTable(items, labels);
    }
}
