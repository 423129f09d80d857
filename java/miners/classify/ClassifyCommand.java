package miners.classify;

import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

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
                switch (args[i]) {
                    case "--support": options.supportShare = share(args[++i]); break;
                    case "--k": options.kValue = positive(args[++i]); break;
                    case "--column": column = args[++i]; break;
                    case "--output": output = args[++i]; break;
                    default:
                        if (args[i].startsWith("--")) {
                            throw new IllegalArgumentException("unknown option " + args[i]);
                        }
                        files.add(args[i]);
                }
            }
            if (files.size() < 3 || files.size() > 4) {
                throw new IllegalArgumentException("three or four files expected");
            }
        } catch (RuntimeException e) {
            System.err.println("classify: " + e.getMessage() + "\n" + USAGE);
            System.exit(2);
        }
        try (PrintStream out = output == null ? new PrintStream(new NoClose(System.out), true, "UTF-8")
                : new PrintStream(Files.newOutputStream(Paths.get(output)), true, "UTF-8")) {
            run(files, column, options, out);
        } catch (IOException e) {
            System.err.println("classify: " + e.getMessage());
            System.exit(1);
        }
    }

    private static void run(List<String> files, String column, TrainingOptions options,
            PrintStream out) throws IOException {
        LabelledSamples training = LabelledSamples.read(ExpressionTable.read(Paths.get(files.get(0))),
                Paths.get(files.get(1)), column);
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
        double share = Double.parseDouble(text);
        if (!(share > 0 && share <= 1)) {
            throw new IllegalArgumentException("--support must lie in (0, 1]: " + text);
        }
        return share;
    }

    private static int positive(String text) {
        int value = Integer.parseInt(text);
        if (value < 1) {
            throw new IllegalArgumentException("--k must be at least 1: " + text);
        }
        return value;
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
