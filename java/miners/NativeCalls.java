package miners;

/**
 * The companion API's route into both libraries: the same calls as the host classes make, with
 * the printed lines written to a log file instead of standard output, the status block to a
 * file of the caller's choosing, and the search thread count given per call.
 */
final class NativeCalls {
    private NativeCalls() {
    }

    /**
     * {@code constructTopKRules} with its printed lines written to {@code logFile} (created or
     * emptied) and its status block appended to {@code statusFile} instead of "status.tmp".
     * Returns true when the call ran, false when the library rejected it (its error line is
     * the log's last line and {@link NativeOutcome#ruleGroupsError()}).
     */
    static native boolean constructTopKRules(String datafile, int classlabel, int support,
            int pTrans, int nTrans, int numItems, int kValue, String ruleFile, String statusFile,
            String logFile);

    /**
     * {@code getRegCluster} with its printed lines written to {@code logFile} (created or
     * emptied), searching on {@code threads} threads (0: BELMISE_THREADS or the machine's
     * cores). Returns the call's cluster count as {@code getNumberOfClusters} would, or -1 when
     * the library rejected the call.
     */
    static native int getRegCluster(String datafile, int numGenes, int numConditions,
            double regthreshold, int MinGene, int MinC, double epsilon, String resultFile,
            int threads, String logFile);
}
