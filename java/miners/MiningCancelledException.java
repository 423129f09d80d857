package miners;

/**
 * A mining call stopped before it completed: the calling thread was interrupted
 * ({@link Thread#interrupt()}, whose status stays set), the miner's time limit ran out
 * ({@link #timedOut()}), or its progress listener threw. The library released everything
 * the call held and wrote no result: a result file named by the caller, and a rule file
 * (which calls append to), are as they were before the call.
 */
public class MiningCancelledException extends MiningException {
    private static final long serialVersionUID = 1L;

    /** Whether the miner's time limit stopped the call. */
    private final boolean timedOut;

    /**
     * @param message why the call stopped, in one line
     * @param timedOut whether the miner's time limit stopped it
     */
    public MiningCancelledException(String message, boolean timedOut) {
        super(message);
        this.timedOut = timedOut;
    }

    /** @return whether the miner's time limit stopped the call, rather than an interrupt */
    public boolean timedOut() {
        return timedOut;
    }
}
