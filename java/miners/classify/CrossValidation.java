package miners.classify;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;
import java.util.stream.IntStream;

/** Stratified folds: each class's samples, shuffled with the seed, dealt to the folds in turn. */
public final class CrossValidation {
    private final LabelledSamples samples;
    private final int folds;
    private final int[] foldOf;

    /**
     * @param samples the labelled samples to deal out
     * @param folds   the number of folds, 2 … the number of samples
     * @param seed    the seed of the shuffle within each class
     * @throws IllegalArgumentException when folds is below 2 or above the number of samples
     */
    public CrossValidation(LabelledSamples samples, int folds, long seed) {
        if (folds < 2 || folds > samples.sampleCount()) {
            throw new IllegalArgumentException("folds must lie in 2 … " + samples.sampleCount()
                    + " (the number of samples): " + folds);
        }
        this.samples = samples;
        this.folds = folds;
        this.foldOf = new int[samples.sampleCount()];
        Random random = new Random(seed);
        int next = 0;
        for (int c = 0; c < samples.classCount(); c++) {
            List<Integer> members = new ArrayList<>();
            for (int s = 0; s < foldOf.length; s++) {
                if (samples.classOf(s) == c) {
                    members.add(s);
                }
            }
            Collections.shuffle(members, random);
            for (int s : members) {
                foldOf[s] = next++ % folds;
            }
        }
    }

    /** @return the number of folds */
    public int folds() {
        return folds;
    }

    /**
     * @param fold a fold, from 0
     * @return the samples held out in the fold, in the samples' order
     */
    public LabelledSamples test(int fold) {
        return samples.subset(IntStream.range(0, foldOf.length).filter(s -> foldOf[s] == fold)
                .toArray());
    }

    /**
     * @param fold a fold, from 0
     * @return the samples trained on in the fold, in the samples' order
     */
    public LabelledSamples training(int fold) {
        return samples.subset(IntStream.range(0, foldOf.length).filter(s -> foldOf[s] != fold)
                .toArray());
    }
}
