package miners.classify;

import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.IntStream;
import miners.TransactionTable;

/**
 * A classifier built from top-k covering rule groups, one mining run per class.
 *
 * <p>Scoring: a group fires on a sample when one of its short rules holds there. Each group
 * weighs confidence × support / (training samples of its class). Levels are tried in order,
 * from the groups that stand first in some sample's list to those that stand k-th: at a
 * level, a class scores the share of its groups' weight at that level that fires, and the
 * one class with the highest score above 0 wins. When no level has a single best class, the
 * class with the most training samples wins (among the classes tied at the first level where
 * any group fired, if one did).
 */
public final class RuleClassifier {
    private final Discretisation discretisation;
    private final String[] classNames;
    private final int[] classSizes;
    private final int kValue;
    /** groupsByLevel[level − 1][class]: the groups of that class and level. */
    private final List<List<List<LevelledGroup>>> groupsByLevel;

    RuleClassifier(Discretisation discretisation, String[] classNames, int[] classSizes,
            int kValue, List<LevelledGroup> groups) {
        this.discretisation = discretisation;
        this.classNames = classNames;
        this.classSizes = classSizes;
        this.kValue = kValue;
        this.groupsByLevel = new ArrayList<>();
        for (int level = 1; level <= kValue; level++) {
            List<List<LevelledGroup>> perClass = new ArrayList<>();
            for (int c = 0; c < classNames.length; c++) {
                perClass.add(new ArrayList<>());
            }
            groupsByLevel.add(perClass);
        }
        for (LevelledGroup group : groups) {
            if (group.shortRules.length > 0) {
                groupsByLevel.get(group.level - 1).get(group.classIndex).add(group);
            }
        }
    }

    /**
     * Learns the cut points, mines every class and finds each group's short rules.
     *
     * @param training the labelled training samples, of two classes or more
     * @param options  the training parameters
     * @return the classifier
     * @throws miners.MiningException when the rule group miner rejects a call
     * @throws IOException when the training samples hold fewer than two classes, or a
     *     temporary file cannot be written or read
     */
    public static RuleClassifier train(LabelledSamples training, TrainingOptions options)
            throws IOException {
        if (training.classCount() < 2) {
            throw new IOException("training needs samples of at least two classes");
        }
        Discretisation discretisation = Discretisation.learn(training);
        int[][] rowItems = itemsOfSamples(discretisation, training);
        List<LevelledGroup> groups = mineClasses(training, rowItems, options);
        BitSet[] itemRows = rowsOfItems(rowItems, discretisation.numItems());
        for (LevelledGroup group : groups) {
            group.shortRules = ShortRules.find(group.items, rowsHolding(group.items, itemRows),
                    itemRows, rowItems.length, options.maxRuleLength, options.rulesPerGroup,
                    options.searchBudget);
        }
        return new RuleClassifier(discretisation, training.classNames(), training.classSizes(),
                options.kValue, groups);
    }

    private static int[][] itemsOfSamples(Discretisation discretisation,
            LabelledSamples training) throws IOException {
        int[] geneRows = discretisation.geneRowsIn(training.table(), "training data");
        int[][] rowItems = new int[training.sampleCount()][];
        for (int s = 0; s < rowItems.length; s++) {
            rowItems[s] = discretisation.items(training.table(), geneRows, training.column(s));
        }
        return rowItems;
    }

    private static List<LevelledGroup> mineClasses(LabelledSamples training, int[][] rowItems,
            TrainingOptions options) throws IOException {
        int[] rowClass = new int[rowItems.length];
        for (int s = 0; s < rowClass.length; s++) {
            rowClass[s] = training.classOf(s);
        }
        TransactionTable table = new TransactionTable(rowItems, rowClass);
        int[] sizes = training.classSizes();
        List<LevelledGroup> groups = new ArrayList<>();
        for (int c = 0; c < sizes.length; c++) {
            groups.addAll(RuleMining.mine(table, c, options.supportFor(sizes[c]), options.kValue));
        }
        return groups;
    }

    private static BitSet[] rowsOfItems(int[][] rowItems, int numItems) {
        BitSet[] itemRows = new BitSet[numItems];
        for (int item = 0; item < numItems; item++) {
            itemRows[item] = new BitSet(rowItems.length);
        }
        for (int row = 0; row < rowItems.length; row++) {
            for (int item : rowItems[row]) {
                itemRows[item].set(row);
            }
        }
        return itemRows;
    }

    private static BitSet rowsHolding(int[] items, BitSet[] itemRows) {
        BitSet rows = (BitSet) itemRows[items[0]].clone();
        for (int item : items) {
            rows.and(itemRows[item]);
        }
        return rows;
    }

    /** @return the cut points learnt on the training samples */
    public Discretisation discretisation() {
        return discretisation;
    }

    /**
     * @param className a class of the training data
     * @param level     a level, 1 … k
     * @return the rule groups of the class at the level that have short rules
     */
    public List<LevelledGroup> groups(String className, int level) {
        return List.copyOf(groupsByLevel.get(level - 1).get(classIndex(className)));
    }

    private int classIndex(String className) {
        for (int c = 0; c < classNames.length; c++) {
            if (classNames[c].equals(className)) {
                return c;
            }
        }
        throw new IllegalArgumentException("no class '" + className + "'");
    }

    /**
     * @param table     a table whose genes include the training genes
     * @param tableName the table's name for the message
     * @return a prediction for every sample (column), in column order
     * @throws IOException when the table lacks a training gene
     */
    public List<Prediction> predictAll(ExpressionTable table, String tableName) throws IOException {
        int[] geneRows = discretisation.geneRowsIn(table, tableName);
        List<Prediction> predictions = new ArrayList<>();
        for (int column = 0; column < table.sampleCount(); column++) {
            predictions.add(predictItems(discretisation.items(table, geneRows, column)));
        }
        return predictions;
    }

    /**
     * @param valuesByGene a sample as gene id → value, with a value for every gene kept
     * @return the prediction for the sample
     */
    public Prediction predict(Map<String, Double> valuesByGene) {
        return predictItems(discretisation.items(valuesByGene));
    }

    /**
     * @param sampleItems a sample as its items (one per training gene)
     * @return the prediction for the sample
     */
    public Prediction predictItems(int[] sampleItems) {
        BitSet items = new BitSet();
        for (int item : sampleItems) {
            items.set(item);
        }
        int[] firstTied = null;
        for (int level = 1; level <= kValue; level++) {
            List<Prediction.FiredRule> fired = new ArrayList<>();
            double[] scores = scoreLevel(level, items, fired);
            int[] best = bestClasses(scores);
            if (best.length == 1) {
                return new Prediction(classNames[best[0]], classNames.clone(), scores, level,
                        fired);
            }
            if (best.length > 1 && firstTied == null) {
                firstTied = best;
            }
        }
        return fallback(firstTied);
    }

    /** Scores each class at one level and collects the fired rules, strongest first. */
    private double[] scoreLevel(int level, BitSet items, List<Prediction.FiredRule> fired) {
        double[] scores = new double[classNames.length];
        List<LevelledGroup> firedGroups = new ArrayList<>();
        List<int[]> firedRules = new ArrayList<>();
        for (int c = 0; c < classNames.length; c++) {
            double total = 0;
            double firing = 0;
            for (LevelledGroup group : groupsByLevel.get(level - 1).get(c)) {
                double weight = group.confidence * group.support / classSizes[c];
                total += weight;
                int[] rule = group.firstHolding(items);
                if (rule != null) {
                    firing += weight * group.holdingShare(items);
                    firedGroups.add(group);
                    firedRules.add(rule);
                }
            }
            scores[c] = total > 0 ? firing / total : 0;
        }
        addFired(scores, firedGroups, firedRules, fired);
        return scores;
    }

    /** Fired rules ordered by their class's score, then by the weight of their group. */
    private void addFired(double[] scores, List<LevelledGroup> groups, List<int[]> rules,
            List<Prediction.FiredRule> fired) {
        Integer[] order = new Integer[groups.size()];
        for (int i = 0; i < order.length; i++) {
            order[i] = i;
        }
        Arrays.sort(order, Comparator.<Integer>comparingDouble(
                i -> -scores[groups.get(i).classIndex]).thenComparingDouble(
                i -> -groups.get(i).confidence * groups.get(i).support
                        / classSizes[groups.get(i).classIndex]));
        for (int i : order) {
            List<String> conditions = new ArrayList<>();
            for (int item : rules.get(i)) {
                conditions.add(discretisation.item(item).toString());
            }
            fired.add(new Prediction.FiredRule(classNames[groups.get(i).classIndex], conditions,
                    groups.get(i)));
        }
    }

    /** The classes of the highest score, when it is above 0. */
    private static int[] bestClasses(double[] scores) {
        double best = 0;
        for (double score : scores) {
            best = Math.max(best, score);
        }
        final double top = best;
        return best == 0 ? new int[0]
                : IntStream.range(0, scores.length)
                        .filter(c -> scores[c] == top).toArray();
    }

    private Prediction fallback(int[] tied) {
        int[] candidates = tied != null ? tied
                : IntStream.range(0, classNames.length).toArray();
        int chosen = candidates[0];
        for (int c : candidates) {
            if (classSizes[c] > classSizes[chosen]) {
                chosen = c;
            }
        }
        return new Prediction(classNames[chosen], classNames.clone(), new double[classNames.length],
                0, List.of());
    }
}
