package miners.classify;

import java.io.IOException;
import miners.NativeLibraries;

/** The classifier core in the rule group library: the routines the Java classes hand over. */
final class NativeClassifier {
    static {
        NativeLibraries.load("quorant");
    }

    private NativeClassifier() {
    }

    /**
     * Trains on the samples and answers the model file's text.
     *
     * @param values   values[gene * sampleCount + sample], NaN where missing
     * @param classOf  each sample's class, an index into classNames (sorted)
     * @param counts   kValue, maxRuleLength, rulesPerGroup, searchBudget, exceptions,
     *                 maxGenes, cutDepth, rowsPerCall, maxRules, outsideRowsPerCall,
     *                 poolBelowSamples
     * @param monitor the handle of the call's monitor ({@link miners.CallWatch}), 0 for none
     * @throws miners.MiningException when the rule group miner rejects a call, or the
     *     monitor stopped the training
     * @throws IOException when the samples have fewer than two classes or a temporary file
     *     cannot be written
     */
    static native String train(String[] genes, double[] values, int sampleCount, int[] classOf,
            String[] classNames, double supportShare, int[] counts, long monitor)
            throws IOException;

    /**
     * The cut points of the genes, the {@code maxGenes} that gain the most kept.
     *
     * @return {String[] the kept genes in table order, double[][] their cut points}
     */
    static native Object[] learnCuts(String[] genes, double[] values, int sampleCount,
            int[] classOf, String[] classNames, int maxGenes, int cutDepth) throws IOException;

    /**
     * Predicts samples with a model.
     *
     * @param modelText a model file's text
     * @param name      the model's name for messages
     * @param values    values[sample * genes + gene] over the model's genes, NaN where missing
     * @return {int[] per sample: class, decision (0 rules, 1 partial, 2 fallback), missing
     *     genes, the number of fired rules and their indexes; double[] the scores per sample
     *     and class; String[] the fired rules' texts, sample after sample}
     * @throws IOException when the text is no model
     */
    static native Object[] predict(String modelText, String name, double[] values,
            int sampleCount) throws IOException;
}
