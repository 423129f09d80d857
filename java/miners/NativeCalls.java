package miners;

/**
 * The companion API's route into both libraries: the same calls as the host classes make, with
 * the printed lines written to a log file instead of standard output, the status block to a
 * file of the caller's choosing, the search thread count given per call, and each call watched
 * through a monitor (a handle made by the library, 0 for none) that another thread reads and
 * stops while the call runs.
 */
final class NativeCalls {
    private NativeCalls() {
    }

    /** One library's monitors: made before a call, read and stopped during it, freed after. */
    interface Monitors {
        /** @return a new monitor's handle, 0 when the library has no memory for one */
        long create();

        /** Asks the call watched through the monitor to stop at its next check. */
        void cancel(long monitor);

        /** Writes the call's units done, units in all (0 while unknown) and finds into counts. */
        void progress(long monitor, long[] counts);

        void free(long monitor);
    }

    static final Monitors RULE_GROUPS_MONITORS = new Monitors() {
        @Override
        public long create() {
            return newRuleGroupsMonitor();
        }

        @Override
        public void cancel(long monitor) {
            cancelRuleGroups(monitor);
        }

        @Override
        public void progress(long monitor, long[] counts) {
            ruleGroupsProgress(monitor, counts);
        }

        @Override
        public void free(long monitor) {
            freeRuleGroupsMonitor(monitor);
        }
    };

    static final Monitors REG_CLUSTER_MONITORS = new Monitors() {
        @Override
        public long create() {
            return newRegClusterMonitor();
        }

        @Override
        public void cancel(long monitor) {
            cancelRegCluster(monitor);
        }

        @Override
        public void progress(long monitor, long[] counts) {
            regClusterProgress(monitor, counts);
        }

        @Override
        public void free(long monitor) {
            freeRegClusterMonitor(monitor);
        }
    };

    /**
     * {@code constructTopKRules} with its printed lines written to {@code logFile} (created or
     * emptied) and its status block appended to {@code statusFile} instead of "status.tmp".
     * Returns true when the call ran, false when the library rejected it or it was cancelled
     * through its monitor (its error line is the log's last line and
     * {@link NativeOutcome#ruleGroupsError()}).
     */
    static native boolean constructTopKRules(String datafile, int classlabel, int support,
            int pTrans, int nTrans, int numItems, int kValue, String ruleFile, String statusFile,
            String logFile, long monitor);

    /**
     * {@code getRegCluster} with its printed lines written to {@code logFile} (created or
     * emptied), searching on {@code threads} threads (0: BELMISE_THREADS or the machine's
     * cores). Returns the call's cluster count as {@code getNumberOfClusters} would, or -1 when
     * the library rejected the call or it was cancelled through its monitor.
     */
    static native int getRegCluster(String datafile, int numGenes, int numConditions,
            double regthreshold, int MinGene, int MinC, double epsilon, String resultFile,
            int threads, String logFile, long monitor);

    private static native long newRuleGroupsMonitor();

    private static native void cancelRuleGroups(long monitor);

    private static native void ruleGroupsProgress(long monitor, long[] counts);

    private static native void freeRuleGroupsMonitor(long monitor);

    private static native long newRegClusterMonitor();

    private static native void cancelRegCluster(long monitor);

    private static native void regClusterProgress(long monitor, long[] counts);

    private static native void freeRegClusterMonitor(long monitor);
}
