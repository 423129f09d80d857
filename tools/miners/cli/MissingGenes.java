package miners.cli;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import miners.classify.Discretisation;
import miners.classify.ExpressionTable;
import miners.classify.Prediction;

/** Tells on standard error which samples lacked model genes: their rules did not fire. */
final class MissingGenes {
    private static final int NAMED = 5;

    private MissingGenes() {
    }

    /** Names the model's genes that are no row of the table: their rules never fire. */
    static void reportAbsent(Discretisation model, ExpressionTable table, Path data) {
        Map<String, Integer> rows = table.geneRows();
        List<String> absent = new ArrayList<>();
        for (int g = 0; g < model.geneCount(); g++) {
            if (!rows.containsKey(model.gene(g))) {
                absent.add(model.gene(g));
            }
        }
        if (!absent.isEmpty()) {
            System.err.println("classify: " + data + ": " + absent.size() + " of the model's "
                    + model.geneCount() + " genes are no row of the table, whose rules did not"
                    + " fire: " + ClassifyCommand.some(absent));
        }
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
        List<String> withNone = new ArrayList<>();
        List<String> withTooFew = new ArrayList<>();
        for (int s = 0; s < predictions.size(); s++) {
            Prediction p = predictions.get(s);
            if (p.decision() == Prediction.Decision.NONE) {
                (p.missingGenes() == p.modelGenes() ? withNone : withTooFew).add(samples[s]);
            }
        }
        int modelGenes = predictions.isEmpty() ? 0 : predictions.get(0).modelGenes();
        reportUnpredicted(withNone, "none of", predictions.size(), modelGenes, data);
        int leastGenes = predictions.stream().mapToInt(Prediction::leastGenes).max().orElse(0);
        reportUnpredicted(withTooFew, "fewer than " + leastGenes + " of", predictions.size(),
                modelGenes, data);
        return !withNone.isEmpty() || !withTooFew.isEmpty();
    }

    private static void reportUnpredicted(List<String> unpredicted, String howMany, int samples,
            int modelGenes, Path data) {
        if (!unpredicted.isEmpty()) {
            System.err.println("classify: " + data + ": " + unpredicted.size() + " of " + samples
                    + " samples have a value for " + howMany + " the model's " + modelGenes
                    + " genes and get no prediction ('?'): " + ClassifyCommand.some(unpredicted));
        }
    }
}
