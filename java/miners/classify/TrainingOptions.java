package miners.classify;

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
    public int searchBudget = 200000;
    /** Training samples of other classes that a short rule may hold in. */
    public int exceptions = 2;
    /** Genes kept, those whose cut points gain the most information about the class. */
    public int maxGenes = Integer.MAX_VALUE;
    /** Rows of one class given to one mining call; a larger class is mined in parts. */
    public int rowsPerCall = Integer.MAX_VALUE;

    /**
     * @param classSize the number of training samples of a class
     * @return the absolute support for it: the share rounded half up, at least 1
     */
    public int supportFor(int classSize) {
        return Math.max(1, (int) Math.floor(supportShare * classSize + 0.5));
    }
}
