package miners.classify;

import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import miners.MiningException;

/**
 * scripts/classify: trains on labelled samples, predicts the test samples and prints one
 * line per sample, {@code sample<TAB>class<TAB>deciding rule}, then {@code accuracy: C/N}
 * when the test samples are labelled.
 */
public final class ClassifyCommand {
    static final String USAGE = "usage: classify [--support SHARE] [--k K] [--column NAME]"
            + " [--output FILE] TRAIN.expr.tsv TRAIN.labels.tsv TEST.expr.tsv [TEST.labels.tsv]";

    private ClassifyCommand() {
    }

    public static void main(String[] args) {
        TrainingOptions options = new TrainingOptions();
        List<String> files = new ArrayList<>();
        String column = "class";
        String output = null;
        try {
            for (int i = 0; i < args.length; i++) {
                if (!args[i].startsWith("--")) {
                    files.add(args[i]);
                    continue;
                }
                if (i + 1 == args.length) {
                    throw new IllegalArgumentException(args[i] + " needs a value");
                }
                String value = args[++i];
                switch (args[i - 1]) {
                    case "--support": options.supportShare = share(value); break;
                    case "--k": options.kValue = positive(value); break;
                    case "--column": column = value; break;
                    case "--output": output = value; break;
                    default: throw new IllegalArgumentException("unknown option " + args[i - 1]);
                }
            }
            if (files.size() < 3 || files.size() > 4) {
                throw new IllegalArgumentException("three or four files expected");
            }
        } catch (IllegalArgumentException e) {
            System.err.println("classify: " + e.getMessage() + "\n" + USAGE);
            System.exit(2);
        }
        try (PrintStream out = new PrintStream(output == null ? new NoClose(System.out)
                : Files.newOutputStream(Paths.get(output)), true, "UTF-8")) {
            run(files, column, options, out);
        } catch (NoSuchFileException e) {
            System.err.println("classify: " + e.getFile() + ": cannot open for reading");
            System.exit(1);
        } catch (MiningException e) {
            System.err.println("classify: rule group mining: " + e.getMessage());
            System.exit(1);
        } catch (IOException e) {
            System.err.println("classify: " + e.getMessage());
            System.exit(1);
        }
    }

    private static void run(List<String> files, String column, TrainingOptions options,
            PrintStream out) throws IOException {
        LabelledSamples training = LabelledSamples.read(
                ExpressionTable.read(Paths.get(files.get(0))), Paths.get(files.get(1)), column);
        Path testFile = Paths.get(files.get(2));
        ExpressionTable test = ExpressionTable.read(testFile);
        LabelledSamples labelled = files.size() == 4
                ? LabelledSamples.read(test, Paths.get(files.get(3)), column) : null;
        RuleClassifier classifier = RuleClassifier.train(training, options);
        List<Prediction> predictions = classifier.predictAll(test, testFile.toString());
        if (labelled == null) {
            for (int s = 0; s < test.sampleCount(); s++) {
                printLine(out, test.sample(s), predictions.get(s));
            }
            return;
        }
        String[] classes = labelled.classNames();
        int correct = 0;
        for (int s = 0; s < labelled.sampleCount(); s++) {
            Prediction prediction = predictions.get(labelled.column(s));
            printLine(out, test.sample(labelled.column(s)), prediction);
            correct += prediction.predictedClass().equals(classes[labelled.classOf(s)]) ? 1 : 0;
        }
        out.println("accuracy: " + correct + "/" + labelled.sampleCount());
    }

    private static void printLine(PrintStream out, String sample, Prediction prediction) {
        out.println(sample + "\t" + prediction.predictedClass() + "\t" + prediction.decidingRule());
    }

    private static double share(String text) {
        double share = number(text, "--support");
        if (!(share > 0 && share <= 1)) {
            throw new IllegalArgumentException("--support must lie in (0, 1]: " + text);
        }
        return share;
    }

    private static int positive(String text) {
        double value = number(text, "--k");
        if (value < 1 || value != Math.floor(value) || value > 1000) {
            throw new IllegalArgumentException("--k must be a whole number in 1 … 1000: " + text);
        }
        return (int) value;
    }

    private static double number(String text, String option) {
        try {
            return Double.parseDouble(text);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException(option + " needs a number: '" + text + "'");
        }
    }

    /** Standard output stays open for whoever prints after the command. */
    private static final class NoClose extends java.io.FilterOutputStream {
        NoClose(OutputStream out) {
            super(out);
        }

        @Override
        public void close() throws IOException {
            flush();
        }
    }
}
