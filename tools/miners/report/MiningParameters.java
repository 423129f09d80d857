package miners.report;

import java.util.Locale;
import miners.RegClusterMiner;

/** The four choices of a reg-cluster run, and where the report learnt them. */
public final class MiningParameters {
    public final double threshold;
    public final int minGenes;
    public final int minConditions;
    public final double epsilon;
    /** Where they come from: the run's log or the report's options. */
    public final String source;
    /**
     * How far below the stated threshold a step may fall and still count: the log rounds the
     * threshold to two decimals, so a value read there may be up to half a unit too high.
     */
    final double thresholdSlack;

    public MiningParameters(double threshold, int minGenes, int minConditions, double epsilon,
            String source, double thresholdSlack) {
        this.threshold = threshold;
        this.minGenes = minGenes;
        this.minConditions = minConditions;
        this.epsilon = epsilon;
        this.source = source;
        this.thresholdSlack = thresholdSlack;
    }

    /** A miner with these choices, as the run that made the result file. */
    RegClusterMiner miner() {
        return RegClusterMiner.threshold(threshold).minGenes(minGenes)
                .minConditions(minConditions).epsilon(epsilon);
    }

    @Override
    public String toString() {
        return String.format(Locale.ROOT, "regthreshold %s, MinGene %d, MinC %d, epsilon %s (%s)",
                plain(threshold), minGenes, minConditions, plain(epsilon), source);
    }

    public static String plain(double value) {
        return java.math.BigDecimal.valueOf(value).stripTrailingZeros().toPlainString();
    }
}
