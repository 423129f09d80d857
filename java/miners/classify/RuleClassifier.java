package miners.classify;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.IntStream;

/**
 * A classifier built from top-k covering rule groups, one mining run per class, each group
 * standing as its short rules.
 *
 * <p>Scoring: a rule weighs its training confidence × support / (training samples of its
 * class). Each class scores the share of its rules' weight that the sample bears out: a rule
 * that holds counts in full, a rule of two conditions or more that misses one counts half;
 * the one class with the highest score above 0 wins. When none does, the class with the
 * most training samples wins, among the tied classes if there are any.
 */
public final class RuleClassifier {
    /** The share of its weight that a rule missing one item of the sample counts with. */
    static final double PARTIAL_WEIGHT = 0.5;

    final Discretisation discretisation;
    final String[] classNames;
    final int[] classSizes;
    /** rulesByClass[c]: the rules of class c in the order they are tried, heaviest first. */
    final Rule[][] rulesByClass;
    private final double[] classWeights;

    RuleClassifier(Discretisation discretisation, String[] classNames, int[] classSizes,
            List<Rule> rules) {
        this.discretisation = discretisation;
        this.classNames = classNames;
        this.classSizes = classSizes;
        this.rulesByClass = new Rule[classNames.length][];
        this.classWeights = new double[classNames.length];
        for (int c = 0; c < classNames.length; c++) {
            int classIndex = c;
            rulesByClass[c] = rules.stream().filter(rule -> rule.classIndex == classIndex)
                    .sorted(Comparator.<Rule>comparingDouble(rule -> -rule.weight(
                            classSizes[classIndex])).thenComparingInt(Rule::conditionCount)
                            .thenComparing(rule -> rule.items, Arrays::compare))
                    .toArray(Rule[]::new);
            for (Rule rule : rulesByClass[c]) {
                classWeights[c] += rule.weight(classSizes[c]);
            }
        }
    }

    /**
     * Learns the cut points, mines every class and finds each group's short rules.
     *
     * @param training the labelled training samples, of two classes or more
     * @param options  the training parameters
     * @return the classifier
     * @throws IOException when the samples have fewer than two classes, or a temporary file
     *     cannot be written or read
     * @throws miners.MiningException when the rule group miner rejects a call
     */
    public static RuleClassifier train(LabelledSamples training, TrainingOptions options)
            throws IOException {
        if (training.classCount() < 2) {
            throw new IOException("training needs samples of at least two classes");
        }
        Discretisation discretisation = Discretisation.learn(training,
                options.genesFor(training.sampleCount()), options.cutDepth);
        return new RuleClassifier(discretisation, training.classNames(), training.classSizes(),
                Training.rules(discretisation, training, options));
    }

    /**
     * Writes the model as text: a format line, the classes, each gene's cut points, then
     * each class's rules in the order they are tried (docs/classifier.md, "Model file").
     *
     * @param file where the model goes (replaced once it is whole)
     * @throws IOException when the file cannot be written
     */
    public void save(Path file) throws IOException {
        ModelFile.write(this, file);
    }

    /**
     * Reads a model that {@link #save} wrote.
     *
     * @param file a model file
     * @return the classifier it holds
     *
     * @throws IOException naming the file and line when it is no model or is damaged
     */
    public static RuleClassifier load(Path file) throws IOException {
        return ModelFile.read(file);
    }

    /** @return the genes the model uses and their cut points */
    public Discretisation discretisation() {
        return discretisation;
    }

    /** @return the class names, sorted */
    public List<String> classNames() {
        return List.of(classNames);
    }

    /**
     * @param className a class of the training data
     * @return its rules in the order they are tried
     * @throws IllegalArgumentException when there is no such class
     */
    public List<Rule> rules(String className) {
        return List.of(rulesByClass[classIndex(className)]);
    }

    /**
     * @param rule a rule of this classifier
     * @return the rule as text with gene names, for instance
     *     {@code X95735_at in (-inf, 994] => ALL (confidence 1.000, support 27)}
     */
    public String describe(Rule rule) {
        return rule.describe(discretisation, classNames[rule.classIndex]);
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
     * Predicts every sample (column) of a table. A model gene the table lacks, or a missing
     * value, makes the rules that need it not hold.
     *
     * @param table     the samples as columns, genes as rows
     * @param tableName the table's name for messages
     * @return a prediction for every sample, in column order
     * @throws IOException when the table has none of the model's genes, or a sample has a
     *     value for none of them
     */
    public List<Prediction> predictAll(ExpressionTable table, String tableName)
            throws IOException {
        return predictColumns(table, IntStream.range(0, table.sampleCount()).toArray(),
                tableName);
    }

    /**
     * Predicts the labelled samples, in their order.
     *
     * @param samples   the samples
     * @param tableName their table's name for messages
     * @return a prediction for every sample, in the samples' order
     * @throws IOException when the table has none of the model's genes, or a sample has a
     *     value for none of them
     */
    public List<Prediction> predictAll(LabelledSamples samples, String tableName)
            throws IOException {
        return predictColumns(samples.table(), IntStream.range(0, samples.sampleCount())
                .map(samples::column).toArray(), tableName);
    }

    private List<Prediction> predictColumns(ExpressionTable table, int[] columns,
            String tableName) throws IOException {
        int[] geneRows = discretisation.geneRowsIn(table);
        if (Arrays.stream(geneRows).allMatch(row -> row < 0)) {
            throw new IOException(tableName + ": none of the model's " + geneRows.length
                    + " genes is a row of the table" + transposeHint(table));
        }
        List<Prediction> predictions = new ArrayList<>();
        for (int column : columns) {
            int[] items = discretisation.items(table, geneRows, column);
            if (missing(items) == items.length) {
                throw new IOException(tableName + ": sample '" + table.sample(column)
                        + "' has a value for none of the model's " + items.length + " genes");
            }
            predictions.add(predictItems(items));
        }
        return predictions;
    }

    private String transposeHint(ExpressionTable table) {
        Map<String, Integer> columns = table.sampleColumns();
        for (int g = 0; g < discretisation.geneCount(); g++) {
            if (columns.containsKey(discretisation.gene(g))) {
                return " (its header names model genes: the table seems to have samples as"
                        + " rows; transpose it to genes × samples)";
            }
        }
        return "";
    }

    /**
     * @param valuesByGene a sample as gene id → value; a model gene without a value, or with
     *     NaN, is missing and the rules that need it do not hold
     * @return the prediction
     * @throws IllegalArgumentException when the sample has a value for none of the model's genes
     */
    public Prediction predict(Map<String, Double> valuesByGene) {
        int[] items = discretisation.items(valuesByGene);
        if (missing(items) == items.length) {
            throw new IllegalArgumentException("the sample has a value for none of the model's "
                    + items.length + " genes");
        }
        return predictItems(items);
    }

    private static int missing(int[] items) {
        return (int) Arrays.stream(items).filter(item -> item == Discretisation.NO_ITEM).count();
    }

    /** Predicts a sample given as its items, one per model gene, NO_ITEM where missing. */
    Prediction predictItems(int[] sampleItems) {
        BitSet items = new BitSet();
        Arrays.stream(sampleItems).forEach(items::set);
        items.clear(Discretisation.NO_ITEM);
        int missingGenes = missing(sampleItems);
        double[] scores = scores(items);
        int[] best = bestClasses(scores);
        if (best.length != 1) {
            return fallback(best, missingGenes, sampleItems.length);
        }
        List<Prediction.FiredRule> holding = rulesMissing(0, best[0], items);
        return holding.isEmpty()
                ? new Prediction(classNames[best[0]], classNames.clone(), scores,
                        Prediction.Decision.PARTIAL, rulesMissing(1, best[0], items),
                        missingGenes, sampleItems.length)
                : new Prediction(classNames[best[0]], classNames.clone(), scores,
                        Prediction.Decision.RULES, holding, missingGenes, sampleItems.length);
    }

    /**
     * Per class, the share of its rule weight that the sample bears out: a rule that holds
     * counts in full, one that misses exactly one of its two or more items with
     * {@link #PARTIAL_WEIGHT} of its weight.
     */
    private double[] scores(BitSet items) {
        double[] scores = new double[classNames.length];
        for (int c = 0; c < classNames.length; c++) {
            double borneOut = 0;
            for (Rule rule : rulesByClass[c]) {
                int missing = rule.missingItems(items);
                double share = missing == 0 ? 1 : missing == 1 && rule.items.length > 1
                        ? PARTIAL_WEIGHT : 0;
                borneOut += share * rule.weight(classSizes[c]);
            }
            scores[c] = classWeights[c] > 0 ? borneOut / classWeights[c] : 0;
        }
        return scores;
    }

    /** The class's rules that miss {@code missing} items of the sample (0: hold), in order. */
    private List<Prediction.FiredRule> rulesMissing(int missing, int classIndex, BitSet items) {
        List<Prediction.FiredRule> found = new ArrayList<>();
        for (Rule rule : rulesByClass[classIndex]) {
            if (rule.missingItems(items) == missing && rule.items.length > missing) {
                found.add(new Prediction.FiredRule(rule, describe(rule)));
            }
        }
        return found;
    }

    /** The classes of the highest score, when it is above 0. */
    private static int[] bestClasses(double[] scores) {
        double top = Arrays.stream(scores).max().orElse(0);
        return top == 0 ? new int[0]
                : IntStream.range(0, scores.length).filter(c -> scores[c] == top).toArray();
    }

    private Prediction fallback(int[] tied, int missingGenes, int geneCount) {
        int[] candidates = tied.length > 0 ? tied
                : IntStream.range(0, classNames.length).toArray();
        int chosen = candidates[0];
        for (int c : candidates) {
            if (classSizes[c] > classSizes[chosen]) {
                chosen = c;
            }
        }
        return new Prediction(classNames[chosen], classNames.clone(),
                new double[classNames.length], Prediction.Decision.FALLBACK, List.of(),
                missingGenes, geneCount);
    }
}
