package miners.cli;

import java.io.PrintStream;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import miners.classify.Prediction;

/** Counts of true against predicted classes, printed as a matrix with per-class accuracy. */
final class Confusion {
    /** The model's classes, then true classes the model does not know. */
    private final List<String> classes = new ArrayList<>();
    private final Map<String, int[]> rowOfTruth = new LinkedHashMap<>();

    Confusion(List<String> modelClasses, String[] trueClasses) {
        classes.addAll(modelClasses);
        for (String name : trueClasses) {
            if (!classes.contains(name)) {
                classes.add(name);
            }
        }
        for (String name : classes) {
            rowOfTruth.put(name, new int[classes.size()]);
        }
    }

    /** Samples that got no prediction ("?"): counted as wrong in the accuracy lines. */
    private int unpredicted;
    private final Map<String, Integer> unpredictedOfTruth = new LinkedHashMap<>();

    void add(String truth, String predicted) {
        if (predicted.equals(Prediction.UNPREDICTED)) {
            unpredicted++;
            unpredictedOfTruth.merge(truth, 1, Integer::sum);
            return;
        }
        rowOfTruth.get(truth)[classes.indexOf(predicted)]++;
    }

    /** "C/N (P %)" over all samples added. */
    String accuracy() {
        int correct = 0;
        int total = 0;
        for (int t = 0; t < classes.size(); t++) {
            int[] row = rowOfTruth.get(classes.get(t));
            correct += row[t];
            total += sum(row);
        }
        return share(correct, total + unpredicted);
    }

    /**
     * The matrix (rows: true class, columns: predicted), each class's accuracy, and last
     * the line {@code accuracy: C/N} that scripts read.
     */
    void print(PrintStream out) {
        out.println("confusion matrix (rows: true class, columns: predicted class)");
        out.println("true\\predicted\t" + String.join("\t", classes));
        int correct = 0;
        int total = 0;
        for (String truth : classes) {
            int[] row = rowOfTruth.get(truth);
            StringBuilder line = new StringBuilder(truth);
            for (int count : row) {
                line.append('\t').append(count);
            }
            out.println(line);
        }
        out.println("per-class accuracy");
        for (int t = 0; t < classes.size(); t++) {
            int[] row = rowOfTruth.get(classes.get(t));
            int samples = sum(row) + unpredictedOfTruth.getOrDefault(classes.get(t), 0);
            if (samples > 0) {
                out.println(classes.get(t) + "\t" + share(row[t], samples));
            }
            correct += row[t];
            total += sum(row);
        }
        if (unpredicted > 0) {
            out.println("no prediction ('?')\t" + unpredicted);
        }
        out.println("accuracy: " + correct + "/" + (total + unpredicted));
    }

    private static int sum(int[] counts) {
        int sum = 0;
        for (int count : counts) {
            sum += count;
        }
        return sum;
    }

    private static String share(int correct, int total) {
        return String.format(Locale.ROOT, "%d/%d (%.1f %%)", correct, total,
                total == 0 ? 0.0 : 100.0 * correct / total);
    }
}
