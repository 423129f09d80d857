package miners;

/**
 * The outcome of each library's last call, as the library itself reports it: null when the
 * call ran, or the error line it printed when it rejected the call. A call that was refused
 * because another call of the same library was running leaves the answer unchanged, so ask
 * right after your own call and keep calls of one library from overlapping.
 */
public final class NativeOutcome {
    private NativeOutcome() {
    }

    /** @return the error line of the last {@code constructTopKRules} call, or null if it ran */
    public static native String ruleGroupsError();

    /** @return the error line of the last {@code getRegCluster} call, or null if it ran */
    public static native String regClusterError();
}
