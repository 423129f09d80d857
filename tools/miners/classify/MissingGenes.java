package miners.classify;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** Tells on standard error which samples lacked model genes: their rules did not fire. */
final class MissingGenes {
    private static final int NAMED = 5;

    private MissingGenes() {
    }

    static void report(List<Prediction> predictions, String[] samples, Path data) {
        List<String> lacking = new ArrayList<>();
        for (int s = 0; s < predictions.size(); s++) {
            Prediction p = predictions.get(s);
            if (p.missingGenes() > 0 && p.decision() != Prediction.Decision.NONE) {
                lacking.add(samples[s] + " (" + p.missingGenes() + ")");
            }
        }
        if (lacking.isEmpty()) {
            return;
        }
        int modelGenes = predictions.get(0).modelGenes();
        System.err.println("classify: " + data + ": " + lacking.size() + " of "
                + predictions.size() + " samples lack some of the model's " + modelGenes
                + " genes, whose rules did not fire (missing per sample: "
                + String.join(", ", lacking.subList(0, Math.min(NAMED, lacking.size())))
                + (lacking.size() > NAMED ? ", ..." : "") + ")");
    }

    /** Says which samples got no prediction ("?"); true when there were any. */
    static boolean reportUnpredicted(List<Prediction> predictions, String[] samples, Path data) {
        List<String> unpredicted = new ArrayList<>();
        for (int s = 0; s < predictions.size(); s++) {
            if (predictions.get(s).decision() == Prediction.Decision.NONE) {
                unpredicted.add(samples[s]);
            }
        }
        if (unpredicted.isEmpty()) {
            return false;
        }
        System.err.println("classify: " + data + ": " + unpredicted.size() + " of "
                + predictions.size() + " samples have a value for none of the model's "
                + predictions.get(0).modelGenes() + " genes and get no prediction ('?'): "
                + ClassifyCommand.some(unpredicted));
        return true;
    }
}
