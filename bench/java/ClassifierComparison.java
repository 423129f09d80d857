import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.IntStream;
import miners.classify.CrossValidation;
import miners.classify.ExpressionTable;
import miners.classify.LabelledSamples;
import miners.classify.Prediction;
import miners.classify.RuleClassifier;
import miners.classify.TrainingOptions;

/**
 * Accuracy of the rule classifier beside Weka's J48 (decision tree), PART and JRip (rule
 * learners), SMO (linear SVM) and random forest, all at their defaults and on the same splits:
 * per data set, stratified splits of two thirds for training and one third for testing, one
 * per seed, and the published golub training/test split. Weka sees every gene of the
 * training part with its raw values, as a user of Weka would give it.
 *
 * <p>Arguments: DATA_DIR WEKA_JAR SCRATCH_DIR [DATA SET ...]. The table goes to standard
 * error, since the rule miner prints its progress on standard output.
 */
public final class ClassifierComparison {
    private static final Pattern WEKA_LINE =
            Pattern.compile("\\s*\\d+\\s+(\\d+):\\S+\\s+(\\d+):\\S+.*");
    /** Column heads, then the Weka class of each Weka method (null: the rule classifier). */
    private static final String[][] METHODS = {
        {"rules", null},
        {"J48", "weka.classifiers.trees.J48"}, {"PART", "weka.classifiers.rules.PART"},
        {"JRip", "weka.classifiers.rules.JRip"}, {"SMO", "weka.classifiers.functions.SMO"},
        {"random forest", "weka.classifiers.trees.RandomForest"},
    };
    private static final int RULES = 0;
    private static final int SMO = 4;
    /** The readable-rule learners the rule classifier is held against: J48, PART, JRip. */
    private static final int[] RULE_LEARNERS = {1, 2, 3};
    /**
     * The methods to run, by column head with "-" for a space (-Dmethods=rules,J48,random-forest
     * for instance); all by default.
     */
    private static final List<String> CHOSEN = Arrays.asList(System.getProperty("methods",
            Arrays.stream(METHODS).map(m -> m[0]).collect(Collectors.joining(",")))
            .replace('-', ' ').split(","));
    /** The seeds of the splits, one split each: 1 to 20, or -Dseeds=1,2,3 for instance. */
    private static final long[] SEEDS = Arrays.stream(System.getProperty("seeds",
            "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20").split(","))
            .mapToLong(Long::parseLong).toArray();
    private static final int SPLIT_FOLDS = 3;

    private final Path data;
    private final String wekaJar;
    private final Path scratch;
    /** Weka's correct predictions by split and method, read from and added to -DwekaCache. */
    private final WekaCache cache;

    private ClassifierComparison(Path data, String wekaJar, Path scratch) throws IOException {
        this.data = data;
        this.wekaJar = wekaJar;
        this.scratch = scratch;
        this.cache = new WekaCache(System.getProperty("wekaCache"));
    }

    /** Correct and total predictions of every method on one split, and the rule fallbacks. */
    private static final class Outcome {
        final int[] correct = new int[METHODS.length];
        final boolean[] ran = new boolean[METHODS.length];
        int total;
        int fallbacks;
        double rulesSeconds;
        double wekaSeconds;

        void add(Outcome other) {
            for (int m = 0; m < METHODS.length; m++) {
                correct[m] += other.correct[m];
                ran[m] |= other.ran[m];
            }
            total += other.total;
            fallbacks += other.fallbacks;
            rulesSeconds += other.rulesSeconds;
            wekaSeconds += other.wekaSeconds;
        }

        /** @return the method's lead over the best of J48, PART and JRip */
        int leadOverRuleLearners(int method) {
            return correct[method] - Arrays.stream(RULE_LEARNERS).map(m -> correct[m]).max()
                    .getAsInt();
        }

        /** @return whether the method and J48, PART and JRip all ran */
        boolean comparable(int method) {
            return ran[method] && Arrays.stream(RULE_LEARNERS).allMatch(m -> ran[m]);
        }

        /** @return the method's share of correct predictions, in percent */
        double percent(int method) {
            return 100.0 * correct[method] / total;
        }
    }

    public static void main(String[] args) throws Exception {
        ClassifierComparison bench =
                new ClassifierComparison(Paths.get(args[0]), args[1], Paths.get(args[2]));
        List<String> sets = args.length > 3 ? Arrays.asList(args).subList(3, args.length)
                : List.of("golub", "golub_all", "colon", "prostate", "lung", "all_bt",
                        "all_bcrabl");
        StringBuilder head = new StringBuilder("| data set | split |");
        for (String[] method : METHODS) {
            head.append(' ').append(method[0]).append(" |");
        }
        System.err.println(head + " rules − best of J48/PART/JRip, per split | rules: fallback"
                + " | time: rules / Weka |");
        System.err.println("|---|---|" + "---|".repeat(METHODS.length + 3));
        Outcome total = new Outcome();
        List<String> verdicts = new ArrayList<>();
        int worstLead = Integer.MAX_VALUE;
        String worstSplit = "";
        int comparedSplits = 0;
        List<String> farBehind = new ArrayList<>();
        int[] farBehindCounts = new int[METHODS.length];
        for (String set : sets) {
            List<Outcome> splits = bench.evaluate(set);
            Outcome sum = new Outcome();
            splits.forEach(sum::add);
            total.add(sum);
            List<String> leads = new ArrayList<>();
            for (int s = 0; s < splits.size(); s++) {
                countFarBehind(splits.get(s), farBehindCounts);
                if (splits.get(s).comparable(RULES)) {
                    int lead = splits.get(s).leadOverRuleLearners(RULES);
                    leads.add(signed(lead));
                    String split = set + (set.equals("golub") ? "" : " seed " + SEEDS[s]);
                    comparedSplits++;
                    if (lead < -2) farBehind.add(split + " " + signed(lead));
                    if (lead < worstLead) {
                        worstLead = lead;
                        worstSplit = split;
                    }
                }
            }
            printRow(set, set.equals("golub") ? "38 train → 34 test"
                    : SEEDS.length + " × 2/3 → 1/3", sum, splits, String.join(" ", leads));
            if (sum.comparable(RULES) && sum.leadOverRuleLearners(RULES) < 0) {
                verdicts.add(set);
            }
        }
        printRow("total", "", total, List.of(), "");
        if (total.comparable(RULES)) {
            System.err.printf(Locale.ROOT, "%nSummed over the splits, rules below the best of"
                    + " J48/PART/JRip on: %s; rules − SMO in total: %s; worst single split"
                    + " against the best of J48/PART/JRip: %s (%s); splits more than 2 below:"
                    + " %d of %d%s%s.%n",
                    verdicts.isEmpty() ? "no set" : String.join(", ", verdicts),
                    total.ran[SMO] ? signed(total.correct[RULES] - total.correct[SMO]) : "–",
                    signed(worstLead), worstSplit, farBehind.size(), comparedSplits,
                    farBehind.isEmpty() ? "" : " (" + String.join(", ", farBehind) + ")",
                    othersFarBehind(farBehindCounts, comparedSplits));
        }
    }

    /** Counts, per method, whether the split puts it more than 2 below J48, PART and JRip. */
    private static void countFarBehind(Outcome split, int[] counts) {
        for (int m = 0; m < METHODS.length; m++) {
            if (split.comparable(m) && split.leadOverRuleLearners(m) < -2) {
                counts[m]++;
            }
        }
    }

    /**
     * @return how often SMO and random forest are more than 2 below the best of J48, PART and
     *     JRip on a split, the yardstick for the rule classifier's count
     */
    private static String othersFarBehind(int[] counts, int splits) {
        StringBuilder line = new StringBuilder();
        for (int m = SMO; m < METHODS.length; m++) {
            if (CHOSEN.contains(METHODS[m][0])) {
                line.append(line.length() == 0 ? "; the same for " : ", ").append(METHODS[m][0])
                        .append(": ").append(counts[m]).append(" of ").append(splits);
            }
        }
        return line.toString();
    }

    private static String signed(int value) {
        return value > 0 ? "+" + value : value < 0 ? "−" + -value : "0";
    }

    /** One row of the table: each method's sum over the splits, and its spread across them. */
    private static void printRow(String set, String split, Outcome outcome,
            List<Outcome> splits, String leads) {
        StringBuilder row = new StringBuilder("| " + set + " | " + split + " |");
        for (int m = 0; m < METHODS.length; m++) {
            row.append(' ').append(outcome.ran[m]
                    ? share(outcome.correct[m], outcome.total, spread(splits, m)) : "–")
                    .append(" |");
        }
        System.err.println(row + " " + leads + " | " + outcome.fallbacks + " | "
                + String.format(Locale.ROOT, "%.0f s / %.0f s", outcome.rulesSeconds,
                        outcome.wekaSeconds) + " |");
    }

    /**
     * @return the standard deviation of the method's accuracy across the splits, in percentage
     *     points, or "" for fewer than two splits
     */
    private static String spread(List<Outcome> splits, int method) {
        if (splits.size() < 2) {
            return "";
        }
        double mean = splits.stream().mapToDouble(o -> o.percent(method)).average().getAsDouble();
        double squares = splits.stream().mapToDouble(o -> Math.pow(o.percent(method) - mean, 2))
                .sum();
        return String.format(Locale.ROOT, " ± %.1f", Math.sqrt(squares / (splits.size() - 1)));
    }

    private static String share(int correct, int total, String spread) {
        return String.format(Locale.ROOT, "%d/%d (%.1f %%%s)", correct, total,
                100.0 * correct / total, spread);
    }

    /** @return one outcome per split of the set: one per seed, or golub's published split */
    private List<Outcome> evaluate(String set) throws IOException, InterruptedException {
        List<Outcome> outcomes = new ArrayList<>();
        if (set.equals("golub")) {
            outcomes.add(evaluate(set, readSet("golub_train", "class"),
                    readSet("golub_test", "class")));
            return outcomes;
        }
        LabelledSamples samples = load(set);
        for (long seed : SEEDS) {
            CrossValidation split = new CrossValidation(samples, SPLIT_FOLDS, seed);
            outcomes.add(evaluate(set + "\t" + seed, split.training(0), split.test(0)));
        }
        return outcomes;
    }

    private LabelledSamples readSet(String file, String column) throws IOException {
        ExpressionTable table = ExpressionTable.read(data.resolve("labelled/" + file + ".expr.tsv"));
        return LabelledSamples.read(table, data.resolve("labelled/" + file + ".labels.tsv"),
                column);
    }

    private LabelledSamples load(String set) throws IOException {
        if (set.equals("golub_all")) {
            return pooled(readSet("golub_train", "class"), readSet("golub_test", "class"));
        }
        if (!set.startsWith("all_")) {
            return readSet(set, "class");
        }
        LabelledSamples all = readSet("all", set.equals("all_bt") ? "BTclass" : "molbiol");
        if (set.equals("all_bt")) {
            return all;
        }
        // The 17 samples of other molecular classes are left out, as in the transaction file.
        String[] names = all.classNames();
        return all.subset(IntStream.range(0, all.sampleCount())
                .filter(s -> List.of("NEG", "BCR-ABL").contains(names[all.classOf(s)]))
                .toArray());
    }

    /** @return the samples of both sets as one, which must hold the same genes in one order */
    private static LabelledSamples pooled(LabelledSamples first, LabelledSamples second) {
        int genes = first.table().geneCount();
        int count = first.sampleCount() + second.sampleCount();
        String[] geneNames = IntStream.range(0, genes).mapToObj(first.table()::gene)
                .toArray(String[]::new);
        String[] sampleNames = new String[count];
        String[] classNames = new String[count];
        double[][] values = new double[genes][count];
        int s = 0;
        for (LabelledSamples part : List.of(first, second)) {
            for (int i = 0; i < part.sampleCount(); i++, s++) {
                sampleNames[s] = part.table().sample(part.column(i));
                classNames[s] = part.classNames()[part.classOf(i)];
                for (int g = 0; g < genes; g++) {
                    if (!part.table().gene(g).equals(geneNames[g])) {
                        throw new IllegalArgumentException("gene " + g + " differs");
                    }
                    values[g][s] = part.value(g, i);
                }
            }
        }
        return LabelledSamples.of(new ExpressionTable(geneNames, sampleNames, values),
                IntStream.range(0, count).toArray(), classNames);
    }

    /** The defaults, or the system properties named after the training options. */
    private static TrainingOptions options() {
        TrainingOptions options = new TrainingOptions();
        options.supportShare = Double.parseDouble(
                System.getProperty("support", "" + options.supportShare));
        options.kValue = Integer.getInteger("k", options.kValue);
        options.rulesPerGroup = Integer.getInteger("rulesPerGroup", options.rulesPerGroup);
        options.maxRuleLength = Integer.getInteger("maxRuleLength", options.maxRuleLength);
        options.searchBudget = Integer.getInteger("searchBudget", options.searchBudget);
        options.exceptions = Integer.getInteger("exceptions", options.exceptions);
        options.maxGenes = Integer.getInteger("maxGenes", options.maxGenes);
        options.rowsPerCall = Integer.getInteger("rowsPerCall", options.rowsPerCall);
        options.cutDepth = Integer.getInteger("cutDepth", options.cutDepth);
        options.maxRules = Integer.getInteger("maxRules", options.maxRules);
        options.poolBelowSamples = Integer.getInteger("poolBelowSamples",
                options.poolBelowSamples);
        return options;
    }

    private Outcome evaluate(String split, LabelledSamples train, LabelledSamples test)
            throws IOException, InterruptedException {
        Outcome outcome = new Outcome();
        outcome.total = test.sampleCount();
        String[] truth = new String[test.sampleCount()];
        for (int s = 0; s < truth.length; s++) {
            truth[s] = test.classNames()[test.classOf(s)];
        }
        if (CHOSEN.contains(METHODS[RULES][0])) {
            long start = System.nanoTime();
            List<Prediction> predictions =
                    RuleClassifier.train(train, options()).predictAll(test, "test");
            outcome.rulesSeconds = (System.nanoTime() - start) / 1e9;
            outcome.correct[RULES] = correct(truth, predictions.stream()
                    .map(Prediction::predictedClass).toArray(String[]::new));
            outcome.ran[RULES] = true;
            outcome.fallbacks = (int) predictions.stream().filter(Prediction::isFallback).count();
        }
        List<Integer> wekaMethods = new ArrayList<>();
        for (int m = 0; m < METHODS.length; m++) {
            if (METHODS[m][1] != null && CHOSEN.contains(METHODS[m][0])) {
                Integer known = cache.get(split, METHODS[m][0], truth.length);
                if (known == null) {
                    wekaMethods.add(m);
                } else {
                    outcome.correct[m] = known;
                    outcome.ran[m] = true;
                }
            }
        }
        if (!wekaMethods.isEmpty()) {
            runWeka(split, train, test, truth, wekaMethods, outcome);
        }
        return outcome;
    }

    private void runWeka(String split, LabelledSamples train, LabelledSamples test,
            String[] truth, List<Integer> methods, Outcome outcome)
            throws IOException, InterruptedException {
        long start = System.nanoTime();
        Path trainArff = scratch.resolve("train.arff");
        Path testArff = scratch.resolve("test.arff");
        String[] classes = train.classNames();
        int[] genes = IntStream.range(0, train.table().geneCount()).toArray();
        Map<String, Integer> testRows = test.table().geneRows();
        int[] testGenes = Arrays.stream(genes).map(g -> testRows.get(train.table().gene(g)))
                .toArray();
        writeArff(trainArff, train, genes, classes);
        writeArff(testArff, test, testGenes, classes);
        for (int m : methods) {
            outcome.correct[m] = correct(truth, weka(METHODS[m][1], trainArff, testArff, classes));
            outcome.ran[m] = true;
            cache.put(split, METHODS[m][0], truth.length, outcome.correct[m]);
        }
        outcome.wekaSeconds = (System.nanoTime() - start) / 1e9;
    }

    private static int correct(String[] truth, String[] predicted) {
        if (predicted.length != truth.length) {
            throw new IllegalStateException(predicted.length + " predictions for "
                    + truth.length + " samples");
        }
        return (int) IntStream.range(0, truth.length)
                .filter(s -> truth[s].equals(predicted[s])).count();
    }

    private static void writeArff(Path file, LabelledSamples samples, int[] genes, String[] classes)
            throws IOException {
        StringBuilder out = new StringBuilder("@relation split\n");
        for (int g = 0; g < genes.length; g++) {
            out.append("@attribute g").append(g).append(" numeric\n");
        }
        out.append("@attribute class {").append(String.join(",", quoted(classes)))
                .append("}\n@data\n");
        String[] names = samples.classNames();
        for (int s = 0; s < samples.sampleCount(); s++) {
            for (int gene : genes) {
                double value = samples.table().value(gene, samples.column(s));
                out.append(Double.isNaN(value) ? "?" : Double.toString(value)).append(',');
            }
            out.append('\'').append(names[samples.classOf(s)]).append("'\n");
        }
        Files.write(file, out.toString().getBytes(StandardCharsets.UTF_8));
    }

    private static String[] quoted(String[] names) {
        return Arrays.stream(names).map(n -> "'" + n + "'").toArray(String[]::new);
    }

    /**
     * Runs one Weka classifier at its defaults in a JVM of its own and reads its test-set
     * predictions by class number (Weka shortens long class names there).
     */
    private String[] weka(String classifier, Path train, Path test, String[] classes)
            throws IOException, InterruptedException {
        Process process = new ProcessBuilder("java", "-Xmx2g", "-cp", wekaJar, classifier,
                "-t", train.toString(), "-T", test.toString(), "-p", "0")
                .redirectErrorStream(true).start();
        List<String> predicted = new ArrayList<>();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (process.waitFor() != 0) {
            throw new IOException(classifier + " failed:\n" + output);
        }
        for (String line : output.split("\n")) {
            Matcher match = WEKA_LINE.matcher(line);
            if (match.matches()) {
                predicted.add(classes[Integer.parseInt(match.group(2)) - 1]);
            }
        }
        return predicted.toArray(new String[0]);
    }

    /**
     * Weka's results do not depend on the rule classifier's options, so a study of those
     * options reuses them: lines "SET SEED METHOD TEST_SAMPLES CORRECT", tab-separated.
     */
    private static final class WekaCache {
        private final Path file;
        private final Map<String, Integer> correct = new HashMap<>();

        WekaCache(String file) throws IOException {
            this.file = file == null ? null : Paths.get(file);
            if (this.file == null || !Files.exists(this.file)) {
                return;
            }
            for (String line : Files.readAllLines(this.file, StandardCharsets.UTF_8)) {
                int last = line.lastIndexOf('\t');
                correct.put(line.substring(0, last), Integer.parseInt(line.substring(last + 1)));
            }
        }

        Integer get(String split, String method, int testSamples) {
            return correct.get(split + "\t" + method + "\t" + testSamples);
        }

        void put(String split, String method, int testSamples, int count) throws IOException {
            if (file != null) {
                Files.write(file, (split + "\t" + method + "\t" + testSamples + "\t" + count
                        + "\n").getBytes(StandardCharsets.UTF_8),
                        java.nio.file.StandardOpenOption.CREATE,
                        java.nio.file.StandardOpenOption.APPEND);
            }
        }
    }
}
