import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import miners.classify.CrossValidation;
import miners.classify.Discretisation;
import miners.classify.ExpressionTable;
import miners.classify.LabelledSamples;
import miners.classify.Prediction;
import miners.classify.RuleClassifier;
import miners.classify.TrainingOptions;

/**
 * Accuracy of the rule classifier beside a nearest-centroid baseline and Weka's J48 (decision
 * tree), PART and JRip (rule learners), SMO (linear SVM) and random forest, all on the same
 * folds: stratified 10-fold cross-validation per data set, and the published golub
 * training/test split. Every fold's baselines see the genes that the fold's entropy cut
 * points keep, with their raw values.
 *
 * <p>Arguments: DATA_DIR WEKA_JAR SCRATCH_DIR [DATA SET ...]. The table goes to standard
 * error, since the rule miner prints its progress on standard output.
 */
public final class ClassifierComparison {
    private static final int FOLDS = 10;
    private static final Pattern WEKA_LINE =
            Pattern.compile("\\s*\\d+\\s+(\\d+):\\S+\\s+(\\d+):\\S+.*");
    /** Column heads, then the Weka class of each Weka method (null: computed here). */
    private static final String[][] METHODS = {
        {"rules", null}, {"nearest centroid", null},
        {"J48", "weka.classifiers.trees.J48"}, {"PART", "weka.classifiers.rules.PART"},
        {"JRip", "weka.classifiers.rules.JRip"}, {"SMO", "weka.classifiers.functions.SMO"},
        {"random forest", "weka.classifiers.trees.RandomForest"},
    };
    /** The methods to run, by column head (-Dmethods=rules,J48 for instance); all by default. */
    private static final List<String> CHOSEN = Arrays.asList(System.getProperty("methods",
            Arrays.stream(METHODS).map(m -> m[0]).collect(Collectors.joining(","))).split(","));
    /** The folds' shuffle: -Dseed=N tries other splits. */
    private static final long SEED = Long.getLong("seed", 20261212L);
    private static final int FALLBACK = METHODS.length;

    private final Path data;
    private final String wekaJar;
    private final Path scratch;

    private ClassifierComparison(Path data, String wekaJar, Path scratch) {
        this.data = data;
        this.wekaJar = wekaJar;
        this.scratch = scratch;
    }

    public static void main(String[] args) throws Exception {
        ClassifierComparison bench =
                new ClassifierComparison(Paths.get(args[0]), args[1], Paths.get(args[2]));
        List<String> sets = args.length > 3 ? Arrays.asList(args).subList(3, args.length)
                : List.of("golub", "colon", "prostate", "lung", "all_bt", "all_bcrabl");
        StringBuilder head = new StringBuilder("| data set | evaluation |");
        for (String[] method : METHODS) {
            head.append(' ').append(method[0]).append(" |");
        }
        System.err.println(head + " rules: fallback | time |");
        System.err.println("|---|---|" + "---|".repeat(METHODS.length + 2));
        int[][] total = new int[METHODS.length + 1][2];
        for (String set : sets) {
            long start = System.nanoTime();
            int[][] tally = set.equals("golub") ? bench.golubSplit() : bench.crossValidate(set);
            for (int m = 0; m < total.length; m++) {
                total[m][0] += tally[m][0];
                total[m][1] += tally[m][1];
            }
            printRow(set, set.equals("golub") ? "38 train → 34 test" : "10-fold CV", tally,
                    String.format(Locale.ROOT, "%.0f s", (System.nanoTime() - start) / 1e9));
        }
        printRow("total", "", total, "");
    }

    private static void printRow(String set, String evaluation, int[][] tally, String time) {
        StringBuilder row = new StringBuilder("| " + set + " | " + evaluation + " |");
        for (int m = 0; m < METHODS.length; m++) {
            row.append(' ').append(tally[m][1] == 0 ? "–" : share(tally[m])).append(" |");
        }
        System.err.println(row + " " + tally[FALLBACK][0] + " | " + time + " |");
    }

    private static String share(int[] correctOfTotal) {
        return String.format(Locale.ROOT, "%d/%d (%.1f %%)", correctOfTotal[0], correctOfTotal[1],
                100.0 * correctOfTotal[0] / correctOfTotal[1]);
    }

    private LabelledSamples load(String set) throws IOException {
        String file = set.startsWith("all_") ? "all" : set;
        String column = set.equals("all_bt") ? "BTclass"
                : set.equals("all_bcrabl") ? "molbiol" : "class";
        ExpressionTable table =
                ExpressionTable.read(data.resolve("labelled/" + file + ".expr.tsv"));
        LabelledSamples all = LabelledSamples.read(table,
                data.resolve("labelled/" + file + ".labels.tsv"), column);
        if (!set.equals("all_bcrabl")) {
            return all;
        }
        // The 17 samples of other molecular classes are left out, as in the transaction file.
        String[] names = all.classNames();
        int[] kept = java.util.stream.IntStream.range(0, all.sampleCount())
                .filter(s -> List.of("NEG", "BCR-ABL").contains(names[all.classOf(s)]))
                .toArray();
        return all.subset(kept);
    }

    /** tally[method] = {correct, total}; tally[FALLBACK][0] = predictions by the fallback. */
    private int[][] crossValidate(String set) throws IOException, InterruptedException {
        CrossValidation folds = new CrossValidation(load(set), FOLDS, SEED);
        int[][] tally = new int[METHODS.length + 1][2];
        for (int fold = 0; fold < FOLDS; fold++) {
            evaluate(folds.training(fold), folds.test(fold), tally);
        }
        return tally;
    }

    private int[][] golubSplit() throws IOException, InterruptedException {
        int[][] tally = new int[METHODS.length + 1][2];
        LabelledSamples train = LabelledSamples.read(
                ExpressionTable.read(data.resolve("labelled/golub_train.expr.tsv")),
                data.resolve("labelled/golub_train.labels.tsv"), "class");
        LabelledSamples test = LabelledSamples.read(
                ExpressionTable.read(data.resolve("labelled/golub_test.expr.tsv")),
                data.resolve("labelled/golub_test.labels.tsv"), "class");
        evaluate(train, test, tally);
        return tally;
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
        return options;
    }

    private void evaluate(LabelledSamples train, LabelledSamples test, int[][] tally)
            throws IOException, InterruptedException {
        String[] truth = new String[test.sampleCount()];
        for (int s = 0; s < truth.length; s++) {
            truth[s] = test.classNames()[test.classOf(s)];
        }
        if (CHOSEN.contains("rules")) {
            List<Prediction> predictions =
                    RuleClassifier.train(train, options()).predictAll(test, "test");
            count(tally[0], truth, predictions.stream().map(Prediction::predictedClass)
                    .toArray(String[]::new));
            tally[FALLBACK][0] += predictions.stream().filter(Prediction::isFallback).count();
        }
        if (CHOSEN.size() == 1 && CHOSEN.contains("rules")) {
            return;
        }
        // The baselines see every gene with cut points, not only the classifier's preselection.
        Discretisation cuts = Discretisation.learn(train);
        int[] genes = cuts.geneRowsIn(train.table());
        int[] testGenes = cuts.geneRowsIn(test.table());
        if (CHOSEN.contains("nearest centroid")) {
            count(tally[1], truth, NearestCentroid.predict(train, genes, test, testGenes));
        }
        Path trainArff = scratch.resolve("train.arff");
        Path testArff = scratch.resolve("test.arff");
        String[] classes = train.classNames();
        writeArff(trainArff, train, genes, classes);
        writeArff(testArff, test, testGenes, classes);
        for (int m = 0; m < METHODS.length; m++) {
            if (METHODS[m][1] != null && CHOSEN.contains(METHODS[m][0])) {
                count(tally[m], truth, weka(METHODS[m][1], trainArff, testArff, classes));
            }
        }
    }

    private static void count(int[] tally, String[] truth, String[] predicted) {
        for (int s = 0; s < truth.length; s++) {
            tally[0] += truth[s].equals(predicted[s]) ? 1 : 0;
            tally[1]++;
        }
    }

    private static void writeArff(Path file, LabelledSamples samples, int[] genes, String[] classes)
            throws IOException {
        StringBuilder out = new StringBuilder("@relation fold\n");
        for (int g = 0; g < genes.length; g++) {
            out.append("@attribute g").append(g).append(" numeric\n");
        }
        out.append("@attribute class {").append(String.join(",", quoted(classes)))
                .append("}\n@data\n");
        String[] names = samples.classNames();
        for (int s = 0; s < samples.sampleCount(); s++) {
            for (int gene : genes) {
                out.append(samples.table().value(gene, samples.column(s))).append(',');
            }
            out.append('\'').append(names[samples.classOf(s)]).append("'\n");
        }
        Files.write(file, out.toString().getBytes(StandardCharsets.UTF_8));
    }

    private static String[] quoted(String[] names) {
        return Arrays.stream(names).map(n -> "'" + n + "'").toArray(String[]::new);
    }

    /**
     * Runs one Weka classifier in a JVM of its own and reads its test-set predictions by
     * class number (Weka shortens long class names there).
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
}
