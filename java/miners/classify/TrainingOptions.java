package miners.classify;

import java.time.Duration;

/** Parameters of training, with the defaults the command line uses. */
public final class TrainingOptions {
    /** Minimum support of a rule group, as a share of the training samples of its class. */
    public double supportShare = 0.7;
    /** Top-k rule groups mined per training sample of a class. */
    public int kValue = 10;
    /** Longest short rule searched exactly; longer groups get one greedy rule. */
    public int maxRuleLength = 5;
    /** Short rules kept per rule group. */
    public int rulesPerGroup = 20;
    /** Search nodes visited per rule group before the exact search gives up. */
    public int searchBudget = 20000;
    /** Training samples of other classes that a short rule may hold in. */
    public int exceptions = 2;
    /**
     * Genes kept, those whose cut points gain the most information about the class; 0 keeps
     * one gene for every two training samples, so that the genes a rule may draw on grow
     * with the evidence, and 100 at most, so that mining stays quick in large cohorts.
     */
    public int maxGenes = 0;

    /**
     * @param trainingSamples the number of training samples
     * @return the number of genes to keep
     */
    public int genesFor(int trainingSamples) {
        return maxGenes > 0 ? maxGenes : Math.max(1, Math.min(100, trainingSamples / 2));
    }
    /**
     * How often a gene's values are cut again on either side of a cut: 1 cuts each gene once
     * at most. Many cuts make narrow items that few samples share, most of all in large
     * cohorts, where the entropy test accepts ever finer cuts.
     */
    public int cutDepth = 1;
    /** Rows of one class given to one mining call; a larger class is mined in parts. */
    public int rowsPerCall = 100;
    /**
     * Rows of the other classes given to one mining call; 0 gives all. Beyond it a call
     * takes every so many of them (each part of a class other ones), so that a mining call
     * stays small and training grows linearly with the samples; the rules' confidence and
     * weight are measured on all training samples.
     */
    public int outsideRowsPerCall = 200;
    /**
     * Rules kept per class by each search (the wider of {@link #poolBelowSamples} twice as
     * many), those that weigh most in the vote (the first in the order they are tried); 0
     * keeps all. Ten keep the model of a large cohort short enough to read.
     */
    public int maxRules = 10;
    /**
     * Below this many training samples, the rules of two more searches are pooled with those
     * of these options: one for rules of at most 2 conditions, and a wider one (100 genes, or
     * more when more are kept; one exception fewer; twice the rules per class). Each search
     * keeps its own best rules ({@link #maxRules} per class). On a single split of a small
     * cohort, now the short rules of few genes generalise best, now the longer ones of more
     * genes; pooled, all of them vote. With hundreds of samples the searches agree, and one
     * search keeps the model short. 0 never pools.
     */
    public int poolBelowSamples = 200;
    /**
     * The longest training may run; when it runs out, training stops and throws
     * {@link miners.MiningCancelledException}. Null, the default, sets no limit.
     */
    public Duration timeout = null;

    /**
     * @param classSize the number of training samples of a class
     * @return the absolute support for it: the share rounded half up, at least 1
     */
    public int supportFor(int classSize) {
        return Math.max(1, (int) Math.floor(supportShare * classSize + 0.5));
    }
}
