import miners.classify.LabelledSamples;

/**
 * Baseline: each gene standardised by its training mean and standard deviation, each class
 * by the mean of its training samples; a sample goes to the nearest centroid (Euclidean).
 */
final class NearestCentroid {
    private NearestCentroid() {
    }

    /** @param genes, testGenes the rows of the same genes in the training and test tables */
    static String[] predict(LabelledSamples train, int[] genes, LabelledSamples test,
            int[] testGenes) {
        int classes = train.classCount();
        double[] mean = new double[genes.length];
        double[] deviation = new double[genes.length];
        double[][] centroid = new double[classes][genes.length];
        int[] sizes = train.classSizes();
        for (int g = 0; g < genes.length; g++) {
            double sum = 0;
            double squares = 0;
            for (int s = 0; s < train.sampleCount(); s++) {
                double v = train.table().value(genes[g], train.column(s));
                sum += v;
                squares += v * v;
                centroid[train.classOf(s)][g] += v;
            }
            mean[g] = sum / train.sampleCount();
            double variance = squares / train.sampleCount() - mean[g] * mean[g];
            deviation[g] = Math.sqrt(Math.max(variance, 1e-12));
            for (int c = 0; c < classes; c++) {
                centroid[c][g] = (centroid[c][g] / sizes[c] - mean[g]) / deviation[g];
            }
        }
        String[] names = train.classNames();
        String[] predicted = new String[test.sampleCount()];
        for (int s = 0; s < predicted.length; s++) {
            int best = 0;
            double bestDistance = Double.POSITIVE_INFINITY;
            for (int c = 0; c < classes; c++) {
                double distance = 0;
                for (int g = 0; g < genes.length; g++) {
                    double value = test.table().value(testGenes[g], test.column(s));
                    double z = (value - mean[g]) / deviation[g];
                    distance += (z - centroid[c][g]) * (z - centroid[c][g]);
                }
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
            predicted[s] = names[best];
        }
        return predicted;
    }
}
