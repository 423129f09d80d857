package miners.report;

import miners.ExpressionMatrix;

/** Each gene's values centred on its mean and scaled by its standard deviation over all conditions. */
public final class GeneProfiles {
    private GeneProfiles() {
    }

    /** z-scores, gene by gene; a gene with the same value everywhere scores 0 throughout. */
    public static float[][] zScores(ExpressionMatrix matrix) {
        int conditions = matrix.numConditions();
        float[][] scores = new float[matrix.numGenes()][conditions];
        for (int gene = 0; gene < scores.length; gene++) {
            double sum = 0;
            double squares = 0;
            for (int c = 0; c < conditions; c++) {
                sum += matrix.value(gene, c);
                squares += (double) matrix.value(gene, c) * matrix.value(gene, c);
            }
            double mean = sum / conditions;
            double sd = Math.sqrt(Math.max(0, squares / conditions - mean * mean));
            for (int c = 0; c < conditions && sd > 1e-9 * Math.max(1, Math.abs(mean)); c++) {
                scores[gene][c] = (float) ((matrix.value(gene, c) - mean) / sd);
            }
        }
        return scores;
    }
}
