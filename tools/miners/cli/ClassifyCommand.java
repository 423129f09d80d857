package miners.cli;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.Callable;
import miners.MiningException;
import miners.classify.CrossValidation;
import miners.classify.ExpressionTable;
import miners.classify.LabelledSamples;
import miners.classify.Prediction;
import miners.classify.RuleClassifier;
import miners.classify.TrainingOptions;
import picocli.CommandLine.Command;
import picocli.CommandLine.Mixin;
import picocli.CommandLine.Option;
import picocli.CommandLine.Parameters;
import picocli.CommandLine;

/**
 * bin/classify: trains the rule classifier, saves and reuses its model, predicts and
 * cross-validates. Exit status 1 on bad input, 2 on bad arguments.
 */
@Command(name = "classify", mixinStandardHelpOptions = true, sortOptions = false,
        version = "classify: rule classifier, model format " + RuleClassifier.MODEL_FORMAT_VERSION,
        subcommands = {ClassifyCommand.Train.class, ClassifyCommand.Predict.class,
            ClassifyCommand.CrossValidate.class},
        description = {"Trains the rule classifier on TRAIN and predicts TEST: one line per test"
            + " sample, sample, predicted class (and true class when TEST.labels is given)"
            + ", the rule that decided and the numbers of the rules that fired; with labels, then the confusion matrix, per-class"
            + " accuracy and 'accuracy: C/N'.", "Or one of the commands below."})
public final class ClassifyCommand implements Callable<Integer> {
    @Mixin
    private Training training;

    @Mixin
    private ClassColumn column;

    @Mixin
    private Answering answering;

    @Parameters(arity = "0..4", paramLabel = "FILE",
            description = "TRAIN.expr.tsv TRAIN.labels.tsv TEST.expr.tsv [TEST.labels.tsv]")
    private List<Path> files;

    /** Where results go; the miner's calls print nothing. */
    private final PrintStream out = System.out;

    public static void main(String[] args) {
        CommandLine line = new CommandLine(new ClassifyCommand())
                .setExecutionExceptionHandler(ClassifyCommand::failure);
        line.getSubcommands().values().forEach(sub -> sub.setExecutionExceptionHandler(
                ClassifyCommand::failure));
        CommandLine.IParameterExceptionHandler parseFailure = line.getParameterExceptionHandler();
        line.setParameterExceptionHandler((e, given) -> e.getCommandLine() == line
                && given.length > 0 && unknownCommand(given[0])
                ? failure(unknownCommandError(given[0]), line, null)
                : parseFailure.handleParseException(e, given));
        System.exit(line.execute(args));
    }

    /** A first argument that reads as a command word and names no file. */
    private static boolean unknownCommand(String first) {
        return first.matches("[A-Za-z][A-Za-z0-9_-]*") && !Files.exists(Path.of(first));
    }

    private static BadArguments unknownCommandError(String first) {
        return new BadArguments("unknown command '" + first
                + "'; the commands are train, predict and cv");
    }

    private static int failure(Exception e, CommandLine line, CommandLine.ParseResult parsed) {
        if (e instanceof BadArguments) {
            line.getErr().println(e.getMessage());
            line.usage(line.getErr());
            return CommandLine.ExitCode.USAGE;
        }
        if (e instanceof NoSuchFileException) {
            System.err.println("classify: " + ((NoSuchFileException) e).getFile()
                    + ": cannot open for reading");
        } else if (e instanceof MiningException) {
            System.err.println("classify: rule group mining: " + e.getMessage());
        } else if (e instanceof IOException || e instanceof IllegalArgumentException) {
            System.err.println("classify: " + e.getMessage());
        } else {
            throw new IllegalStateException(e);
        }
        return 1;
    }

    @Override
    public Integer call() throws IOException {
        if (files != null && !files.isEmpty() && unknownCommand(files.get(0).toString())) {
            throw unknownCommandError(files.get(0).toString());
        }
        if (files == null || files.size() < 3) {
            throw new BadArguments("three or four files expected, or a command");
        }
        LabelledSamples trainingSamples = column.readTraining(files.get(0), files.get(1));
        RuleClassifier classifier = RuleClassifier.train(trainingSamples, training.options());
        return Predict.report(classifier, files.get(2), files.size() == 4 ? files.get(3) : null,
                column.name, out, answering);
    }

    /** The training options of the command line. */
    static final class Training {
        @Option(names = "--support", paramLabel = "SHARE",
                description = "minimum support of a rule group as a share of its class's"
                    + " training samples, in (0, 1] (default: ${DEFAULT-VALUE})")
        double supportShare = new TrainingOptions().supportShare;

        @Option(names = "--k", paramLabel = "K",
                description = "top-k rule groups per training sample, 1 … 1000 (default:"
                    + " ${DEFAULT-VALUE})")
        int kValue = new TrainingOptions().kValue;

        @Option(names = "--genes", paramLabel = "N",
                description = "genes kept, those whose cut points gain the most information"
                    + " about the class; 0 (the default) keeps one per two training samples,"
                    + " 100 at most")
        int maxGenes = new TrainingOptions().maxGenes;

        @Option(names = "--max-rules", paramLabel = "N",
                description = "rules kept per class by each search, those that weigh most in"
                    + " the vote; 0 keeps all (default: ${DEFAULT-VALUE})")
        int maxRules = new TrainingOptions().maxRules;

        @Option(names = "--pool-below", paramLabel = "N",
                description = "below N training samples, pool the rules of two more searches"
                    + " (rules of at most 2 conditions; 100 genes, one exception fewer, twice"
                    + " the rules) with those of these options; 0 never (default:"
                    + " ${DEFAULT-VALUE})")
        int poolBelowSamples = new TrainingOptions().poolBelowSamples;

        TrainingOptions options() {
            if (!(supportShare > 0 && supportShare <= 1)) {
                throw new BadArguments("--support must lie in (0, 1]: " + supportShare);
            }
            if (kValue < 1 || kValue > 1000) {
                throw new BadArguments("--k must be a whole number in 1 … 1000: " + kValue);
            }
            if (maxGenes < 0) {
                throw new BadArguments("--genes must be a whole number of 0 or more: " + maxGenes);
            }
            if (maxRules < 0) {
                throw new BadArguments("--max-rules must be a whole number of 0 or more: "
                        + maxRules);
            }
            if (poolBelowSamples < 0) {
                throw new BadArguments("--pool-below must be a whole number of 0 or more: "
                        + poolBelowSamples);
            }
            TrainingOptions options = new TrainingOptions();
            options.supportShare = supportShare;
            options.kValue = kValue;
            options.maxGenes = maxGenes;
            options.maxRules = maxRules;
            options.poolBelowSamples = poolBelowSamples;
            return options;
        }
    }

    /** What a prediction answers for a sample that lacks the model's genes. */
    static final class Answering {
        @Option(names = "--strict", description = "exit status 3 when a sample gets no"
                + " prediction ('?')")
        boolean strict;

        @Option(names = "--min-genes", paramLabel = "SHARE",
                description = "a sample with values for fewer than this share of the model's"
                    + " genes, in [0, 1], gets no prediction ('?'); one with none always"
                    + " (default: ${DEFAULT-VALUE})")
        double leastGeneShare = RuleClassifier.LEAST_GENE_SHARE;

        double leastGeneShare() {
            if (!(leastGeneShare >= 0 && leastGeneShare <= 1)) {
                throw new BadArguments("--min-genes must lie in [0, 1]: " + leastGeneShare);
            }
            return leastGeneShare;
        }
    }

    /** The labels column holding the class. */
    static final class ClassColumn {
        @Option(names = "--column", paramLabel = "NAME",
                description = "labels column holding the class (default: ${DEFAULT-VALUE})")
        String name = "class";

        ClassColumn() {
        }

        ClassColumn(String name) {
            this.name = name;
        }

        /**
         * The labelled samples of the table read from expression; says on standard error what
         * the labels leave out.
         */
        LabelledSamples read(ExpressionTable table, Path expression, Path labels)
                throws IOException {
            LabelledSamples samples = LabelledSamples.read(table, labels, name);
            List<String> unlabelled = samples.unlabelled();
            if (!unlabelled.isEmpty()) {
                System.err.println("classify: " + labels + ": " + unlabelled.size() + " of "
                        + samples.table().sampleCount() + " samples of " + expression
                        + " have no label and are left out: " + some(unlabelled));
            }
            return samples;
        }

        /** Training samples: every class needs two of them at least. */
        LabelledSamples readTraining(Path expression, Path labels) throws IOException {
            LabelledSamples samples =
                    read(reportMissing(expression, ExpressionTable.read(expression)), expression,
                            labels);
            if (!hasValue(samples.table())) {
                throw new IOException(expression + ": no value: every cell is missing");
            }
            if (samples.classCount() < 2) {
                throw new IOException(labels + ": every sample is of class '"
                        + samples.classNames()[0] + "'; training needs two classes or more");
            }
            if (Arrays.asList(samples.classNames()).contains(Prediction.UNPREDICTED)) {
                throw new IOException(labels + ": class '" + Prediction.UNPREDICTED
                        + "' is the mark of a sample without prediction; rename it");
            }
            int[] sizes = samples.classSizes();
            for (int c = 0; c < sizes.length; c++) {
                if (sizes[c] < 2) {
                    throw new IOException(labels + ": class '" + samples.classNames()[c]
                            + "' has " + sizes[c] + " training sample; a class needs 2 or more"
                            + " (a typo in its name?)");
                }
            }
            return samples;
        }
    }

    private static boolean hasValue(ExpressionTable table) {
        for (int g = 0; g < table.geneCount(); g++) {
            for (int s = 0; s < table.sampleCount(); s++) {
                if (!Double.isNaN(table.value(g, s))) {
                    return true;
                }
            }
        }
        return false;
    }

    /** The table read from file; says on standard error how many of its values are missing. */
    static ExpressionTable reportMissing(Path file, ExpressionTable table) {
        String missing = table.missingValues(5);
        if (missing != null) {
            System.err.println("classify: " + file + ": " + missing);
        }
        return table;
    }

    /** The first few texts quoted, and how many more there are. */
    static String some(List<String> values) {
        int shown = Math.min(5, values.size());
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < shown; i++) {
            text.append(i == 0 ? "" : ", ").append('\'').append(values.get(i)).append('\'');
        }
        return values.size() > shown ? text + " and " + (values.size() - shown) + " more"
                : text.toString();
    }

    /** DATA and LABELS, read with the labels column. */
    static final class LabelledData {
        @Mixin
        private ClassColumn column;

        @Parameters(index = "0", paramLabel = "DATA", description = "genes × samples table")
        private Path data;

        @Parameters(index = "1", paramLabel = "LABELS", description = "sample<TAB>class lines")
        private Path labels;

        LabelledSamples readTraining() throws IOException {
            return column.readTraining(data, labels);
        }
    }

    /** A command of classify: prints where classify prints. */
    abstract static class Subcommand implements Callable<Integer> {
        @CommandLine.ParentCommand
        private ClassifyCommand parent;

        PrintStream out() {
            return parent.out;
        }
    }

    @Command(name = "train", mixinStandardHelpOptions = true, sortOptions = false,
            description = "Trains on the labelled samples and saves the model as text.")
    static final class Train extends Subcommand {
        @Mixin
        private Training training;

        @Mixin
        private LabelledData labelled;

        @Option(names = "--model", required = true, paramLabel = "FILE",
                description = "where the model goes")
        private Path model;

        @Override
        public Integer call() throws IOException {
            for (Path input : List.of(labelled.data, labelled.labels)) {
                if (Files.exists(model) && Files.exists(input) && Files.isSameFile(model, input)) {
                    throw new IOException(model + ": cannot write the model over its input "
                            + input);
                }
            }
            RuleClassifier classifier =
                    RuleClassifier.train(labelled.readTraining(), training.options());
            classifier.save(model);
            out().println("model: " + model + ": " + classifier.discretisation().geneCount()
                    + " genes, " + ruleCounts(classifier));
            return 0;
        }

        private static String ruleCounts(RuleClassifier classifier) {
            StringBuilder text = new StringBuilder();
            for (String name : classifier.classNames()) {
                text.append(text.length() == 0 ? "" : ", ")
                        .append(classifier.rules(name).size()).append(" rules for ").append(name);
            }
            return text.toString();
        }
    }

    @Command(name = "predict", mixinStandardHelpOptions = true, sortOptions = false,
            description = "Predicts the samples of DATA with a saved model; with LABELS, also"
                + " the true class, the confusion matrix and the accuracy.")
    static final class Predict extends Subcommand {
        @Option(names = "--model", required = true, paramLabel = "FILE",
                description = "a model that 'classify train' saved")
        private Path model;

        @Mixin
        private ClassColumn column = new ClassColumn("class");

        @Parameters(index = "0", paramLabel = "DATA", description = "genes × samples table")
        private Path data;

        @Parameters(index = "1", arity = "0..1", paramLabel = "LABELS",
                description = "sample<TAB>class lines")
        private Path labels;

        @Mixin
        private Answering answering;

        @Override
        public Integer call() throws IOException {
            return report(RuleClassifier.load(model), data, labels, column.name, out(),
                    answering);
        }

        /**
         * Prediction lines for the samples of the table (those of the labels, if given), after
         * a header line naming the columns.
         *
         * @return the exit status: 3 when strict and a sample got no prediction, else 0
         */
        static int report(RuleClassifier classifier, Path data, Path labels, String column,
                PrintStream out, Answering answering) throws IOException {
            double leastGeneShare = answering.leastGeneShare();
            ExpressionTable table = reportMissing(data,
                    ExpressionTable.readGenes(data, modelGenes(classifier)));
            LabelledSamples labelled = labels == null ? null
                    : new ClassColumn(column).read(table, data, labels);
            if (labelled != null) {
                refuseUnknownClasses(classifier, labelled, labels);
            }
            List<Prediction> predictions = labelled == null
                    ? classifier.predictAll(table, data.toString(), leastGeneShare)
                    : classifier.predictAll(labelled, data.toString(), leastGeneShare);
            Confusion confusion = labelled == null ? null
                    : new Confusion(classifier.classNames(), labelled.classNames());
            out.println(labelled == null ? "sample\tpredicted\tdeciding rule\tfired rules"
                    : "sample\tpredicted\ttrue\tdeciding rule\tfired rules");
            String[] samples = new String[predictions.size()];
            for (int s = 0; s < samples.length; s++) {
                Prediction p = predictions.get(s);
                samples[s] = table.sample(labelled == null ? s : labelled.column(s));
                String truth = labelled == null ? null
                        : labelled.classNames()[labelled.classOf(s)];
                out.println(samples[s] + "\t" + p.predictedClass() + "\t"
                        + (truth == null ? "" : truth + "\t") + p.decidingRule() + "\t"
                        + p.firedRuleNumbers());
                if (confusion != null) {
                    confusion.add(truth, p.predictedClass());
                }
            }
            if (confusion != null) {
                confusion.print(out);
            }
            MissingGenes.reportAbsent(classifier.discretisation(), table, data);
            MissingGenes.report(predictions, samples, data);
            return MissingGenes.reportUnpredicted(predictions, samples, data) && answering.strict
                    ? 3 : 0;
        }

        private static Set<String> modelGenes(RuleClassifier classifier) {
            Set<String> genes = new HashSet<>();
            for (int g = 0; g < classifier.discretisation().geneCount(); g++) {
                genes.add(classifier.discretisation().gene(g));
            }
            return genes;
        }

        private static void refuseUnknownClasses(RuleClassifier classifier,
                LabelledSamples labelled, Path labels) throws IOException {
            List<String> unknown = new ArrayList<>();
            for (String name : labelled.classNames()) {
                if (!classifier.classNames().contains(name)) {
                    unknown.add(name);
                }
            }
            if (!unknown.isEmpty()) {
                throw new IOException(labels + ": classes the model does not know: "
                        + some(unknown) + "; the model's classes: "
                        + some(classifier.classNames()));
            }
        }
    }

    @Command(name = "cv", mixinStandardHelpOptions = true, sortOptions = false,
            description = "Stratified cross-validation: per-fold and total accuracy, the"
                + " confusion matrix and per-class accuracy.")
    static final class CrossValidate extends Subcommand {
        @Option(names = "--folds", paramLabel = "N",
                description = "number of folds (default: ${DEFAULT-VALUE})")
        private int folds = 10;

        @Option(names = "--seed", paramLabel = "S",
                description = "seed of the shuffle within each class (default: ${DEFAULT-VALUE})")
        private long seed = 1;

        @Mixin
        private Training training;

        @Mixin
        private LabelledData labelled;

        @Override
        public Integer call() throws IOException {
            LabelledSamples samples = labelled.readTraining();
            CrossValidation cv;
            try {
                cv = new CrossValidation(samples, folds, seed);
            } catch (IllegalArgumentException e) {
                throw new BadArguments("--" + e.getMessage());
            }
            TrainingOptions options = training.options();
            Confusion total = new Confusion(List.of(samples.classNames()),
                    samples.classNames());
            for (int fold = 0; fold < folds; fold++) {
                LabelledSamples test = cv.test(fold);
                Confusion confusion = new Confusion(List.of(samples.classNames()),
                        samples.classNames());
                List<Prediction> predictions = RuleClassifier.train(cv.training(fold), options)
                        .predictAll(test, labelled.data.toString());
                for (int s = 0; s < test.sampleCount(); s++) {
                    String truth = test.classNames()[test.classOf(s)];
                    String predicted = predictions.get(s).predictedClass();
                    confusion.add(truth, predicted);
                    total.add(truth, predicted);
                }
                out().println("fold " + (fold + 1) + ": " + confusion.accuracy());
            }
            total.print(out());
            return 0;
        }
    }

    /** Arguments the parser accepted but the command cannot use: usage and exit status 2. */
    static final class BadArguments extends RuntimeException {
        private static final long serialVersionUID = 1L;

        BadArguments(String message) {
            super(message);
        }
    }
}
