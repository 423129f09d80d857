package miners;

import java.util.function.LongConsumer;
import java.util.function.LongSupplier;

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
    static final class Monitors {
        /** Writes the call's units done, units in all (0 while unknown) and finds into counts. */
        interface ProgressReader {
            void read(long monitor, long[] counts);
        }

        private final LongSupplier maker;
        private final LongConsumer canceller;
        private final ProgressReader progressReader;
        private final LongConsumer releaser;

        Monitors(LongSupplier maker, LongConsumer canceller, ProgressReader progressReader,
                LongConsumer releaser) {
            this.maker = maker;
            this.canceller = canceller;
            this.progressReader = progressReader;
            this.releaser = releaser;
        }

        /** @return a new monitor's handle, 0 when the library has no memory for one */
        long create() {
            return maker.getAsLong();
        }

        /** Asks the call watched through the monitor to stop at its next check. */
        void cancel(long monitor) {
            canceller.accept(monitor);
        }

        void progress(long monitor, long[] counts) {
            progressReader.read(monitor, counts);
        }

        void free(long monitor) {
            releaser.accept(monitor);
        }
    }

    static final Monitors RULE_GROUPS_MONITORS = new Monitors(NativeCalls::newRuleGroupsMonitor,
            NativeCalls::cancelRuleGroups, NativeCalls::ruleGroupsProgress,
            NativeCalls::freeRuleGroupsMonitor);

    static final Monitors REG_CLUSTER_MONITORS = new Monitors(NativeCalls::newRegClusterMonitor,
            NativeCalls::cancelRegCluster, NativeCalls::regClusterProgress,
            NativeCalls::freeRegClusterMonitor);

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
