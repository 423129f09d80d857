package miners.classify;

import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.IntStream;
import miners.CallWatch;
import miners.MiningException;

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
    /**
     * The least share of the model's genes that a sample of {@link #predictAll} needs a value
     * for, unless the call names another.
     */
    public static final double LEAST_GENE_SHARE = 0.5;
    /** The version of the model file format that {@link #save} writes and {@link #load} reads. */
    public static final int MODEL_FORMAT_VERSION = ModelFile.VERSION;

    final Discretisation discretisation;
    final String[] classNames;
    final int[] classSizes;
    /** rulesByClass[c]: the rules of class c in the order they are tried, heaviest first. */
    final Rule[][] rulesByClass;
    /** firstRuleNumber[c]: the model file's number of the first rule of class c. */
    private final int[] firstRuleNumber;
    /** The model file's text, as the core wrote it or the file held it. */
    private final String modelText;

    RuleClassifier(Discretisation discretisation, String[] classNames, int[] classSizes,
            List<Rule> rules, String modelText) {
        this.modelText = modelText;
        this.discretisation = discretisation;
        this.classNames = classNames;
        this.classSizes = classSizes;
        this.rulesByClass = new Rule[classNames.length][];
        this.firstRuleNumber = new int[classNames.length];
        for (int c = 0; c < classNames.length; c++) {
            int classIndex = c;
            rulesByClass[c] = rules.stream().filter(rule -> rule.classIndex == classIndex)
                    .sorted(Comparator.<Rule>comparingDouble(rule -> -rule.weight(
                            classSizes[classIndex])).thenComparingInt(Rule::conditionCount)
                            .thenComparing(rule -> rule.items, Arrays::compare))
                    .toArray(Rule[]::new);
            firstRuleNumber[c] = c == 0 ? 1 : firstRuleNumber[c - 1] + rulesByClass[c - 1].length;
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
     * @throws miners.MiningCancelledException when the calling thread was interrupted or the
     *     options' timeout ran out: the training stopped within about a second
     */
    public static RuleClassifier train(LabelledSamples training, TrainingOptions options)
            throws IOException {
        String[] genes = training.geneIds();
        double[] values = training.valuesByGene();
        int[] counts = {options.kValue, options.maxRuleLength, options.rulesPerGroup,
            options.searchBudget, options.exceptions, options.maxGenes, options.cutDepth,
            options.rowsPerCall, options.maxRules, options.outsideRowsPerCall,
            options.poolBelowSamples};
        CallWatch watch = CallWatch.ofRuleGroups(options.timeout, null);
        String text;
        try {
            text = watch.run(monitor -> NativeClassifier.train(genes, values,
                    training.sampleCount(), training.classes(), training.classNames(),
                    options.supportShare, counts, monitor));
        } catch (MiningException failed) {
            watch.throwIfStopped(false);
            throw failed;
        }
        return ModelFile.parse(text, "the trained model");
    }

    /**
     * Writes the model as text: a format line, the classes, each gene's cut points, then
     * each class's rules in the order they are tried (docs/classifier.md, "Model file").
     *
     * @param file where the model goes (replaced once it is whole)
     * @throws IOException when the file cannot be written
     */
    public void save(Path file) throws IOException {
        ModelFile.write(modelText, file);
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
     * value, makes the rules that need it not hold. A model without genes predicts its most
     * frequent training class for every sample.
     *
     * @param table     the samples as columns, genes as rows
     * @param tableName the table's name for messages
     * @return a prediction for every sample, in column order
     * @throws IOException when the table has none of the model's genes (a sample with a
     *     value for none of them, or for fewer than {@link #LEAST_GENE_SHARE} of them, gets
     *     the class "?" and {@link Prediction.Decision#NONE})
     */
    public List<Prediction> predictAll(ExpressionTable table, String tableName)
            throws IOException {
        return predictAll(table, tableName, LEAST_GENE_SHARE);
    }

    /**
     * As {@link #predictAll(ExpressionTable, String)}, with the least share of the model's
     * genes that a sample needs a value for to be predicted.
     *
     * @param table          the samples as columns, genes as rows
     * @param tableName      the table's name for messages
     * @param leastGeneShare in [0, 1]; a sample with values for fewer of the model's genes
     *     than this share of them (and always one with none) gets the class "?"
     * @return a prediction for every sample, in column order
     * @throws IOException when the table has none of the model's genes
     * @throws IllegalArgumentException when the share lies outside [0, 1]
     */
    public List<Prediction> predictAll(ExpressionTable table, String tableName,
            double leastGeneShare) throws IOException {
        return predictColumns(table, IntStream.range(0, table.sampleCount()).toArray(),
                tableName, leastGeneShare);
    }

    /**
     * Predicts the labelled samples, in their order.
     *
     * @param samples   the samples
     * @param tableName their table's name for messages
     * @return a prediction for every sample, in the samples' order
     * @throws IOException when the table has none of the model's genes (a sample with a
     *     value for none of them, or for fewer than {@link #LEAST_GENE_SHARE} of them, gets
     *     the class "?" and {@link Prediction.Decision#NONE})
     */
    public List<Prediction> predictAll(LabelledSamples samples, String tableName)
            throws IOException {
        return predictAll(samples, tableName, LEAST_GENE_SHARE);
    }

    /**
     * As {@link #predictAll(LabelledSamples, String)}, with the least share of the model's
     * genes that a sample needs a value for to be predicted.
     *
     * @param samples        the samples
     * @param tableName      their table's name for messages
     * @param leastGeneShare in [0, 1]; a sample with values for fewer of the model's genes
     *     than this share of them (and always one with none) gets the class "?"
     * @return a prediction for every sample, in the samples' order
     * @throws IOException when the table has none of the model's genes
     * @throws IllegalArgumentException when the share lies outside [0, 1]
     */
    public List<Prediction> predictAll(LabelledSamples samples, String tableName,
            double leastGeneShare) throws IOException {
        return predictColumns(samples.table(), IntStream.range(0, samples.sampleCount())
                .map(samples::column).toArray(), tableName, leastGeneShare);
    }

    private List<Prediction> predictColumns(ExpressionTable table, int[] columns,
            String tableName, double leastGeneShare) throws IOException {
        if (!(leastGeneShare >= 0 && leastGeneShare <= 1)) {
            throw new IllegalArgumentException("the least share of the model's genes must lie"
                    + " in [0, 1]: " + leastGeneShare);
        }
        int[] geneRows = discretisation.geneRowsIn(table);
        if (geneRows.length > 0 && Arrays.stream(geneRows).allMatch(row -> row < 0)) {
            throw new IOException(tableName + ": none of the model's " + geneRows.length
                    + " genes is a row of the table" + transposeHint(table)
                    + ExpressionTable.quotedIdsHint(table.gene(0)));
        }
        int leastGenes = leastGenes(leastGeneShare, geneRows.length);
        double[] values = new double[columns.length * geneRows.length];
        int[] missing = new int[columns.length];
        int predictableCount = 0;
        for (int s = 0; s < columns.length; s++) {
            for (int g = 0; g < geneRows.length; g++) {
                double value = geneRows[g] < 0 ? Double.NaN : table.value(geneRows[g], columns[s]);
                values[predictableCount * geneRows.length + g] = value;
                missing[s] += Double.isNaN(value) ? 1 : 0;
            }
            predictableCount += geneRows.length - missing[s] >= leastGenes ? 1 : 0;
        }
        List<Prediction> predicted = predictValues(values, predictableCount);
        List<Prediction> predictions = new ArrayList<>();
        for (int s = 0, next = 0; s < columns.length; s++) {
            predictions.add(geneRows.length - missing[s] >= leastGenes ? predicted.get(next++)
                    : Prediction.none(classNames, geneRows.length, missing[s], leastGenes));
        }
        return predictions;
    }

    /**
     * The fewest genes, one at least (none for a model without genes), whose share of the
     * model's is not below the share asked for: compared as the quotient, so that 3 of 10
     * genes meet a share of 0.3 as written.
     */
    private static int leastGenes(double share, int modelGenes) {
        int least = Math.min(1, modelGenes);
        while (least < modelGenes && (double) least / modelGenes < share) {
            least++;
        }
        return least;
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
        double[] values = new double[discretisation.geneCount()];
        int missing = 0;
        for (int g = 0; g < values.length; g++) {
            Double value = valuesByGene.get(discretisation.gene(g));
            values[g] = value == null ? Double.NaN : value;
            missing += Double.isNaN(values[g]) ? 1 : 0;
        }
        if (values.length > 0 && missing == values.length) {
            throw new IllegalArgumentException("the sample has a value for none of the model's "
                    + values.length + " genes");
        }
        try {
            return predictValues(values, 1).get(0);
        } catch (IOException e) {
            throw new IllegalStateException("the model's own text does not read back", e);
        }
    }

    /** Predicts samples given as values[sample * genes + gene] over the model's genes. */
    private List<Prediction> predictValues(double[] values, int sampleCount) throws IOException {
        Object[] outcome = NativeClassifier.predict(modelText, "the model", values, sampleCount);
        int[] fields = (int[]) outcome[0];
        double[] scores = (double[]) outcome[1];
        String[] texts = (String[]) outcome[2];
        List<Prediction> predictions = new ArrayList<>();
        Prediction.Decision[] decisions = Prediction.Decision.values();
        for (int s = 0, at = 0, text = 0; s < sampleCount; s++) {
            int predicted = fields[at++];
            Prediction.Decision decision = decisions[fields[at++]];
            int missingGenes = fields[at++];
            List<Prediction.FiredRule> fired = new ArrayList<>();
            for (int count = fields[at++]; count > 0; count--) {
                int rule = fields[at++];
                fired.add(new Prediction.FiredRule(rulesByClass[predicted][rule], texts[text++],
                        firstRuleNumber[predicted] + rule));
            }
            predictions.add(new Prediction(classNames[predicted], classNames.clone(),
                    Arrays.copyOfRange(scores, s * classNames.length,
                            (s + 1) * classNames.length),
                    decision, fired, missingGenes, discretisation.geneCount(), 0));
        }
        return predictions;
    }
}
