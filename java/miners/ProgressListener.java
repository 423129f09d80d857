package miners;

/**
 * Hears how far a running mining call has come. Called on a thread the call starts for
 * watching it, a few times a second while the counts change and once more when the search
 * ends, always before the call returns; a listener that throws stops the call, which then
 * throws what the listener threw.
 */
@FunctionalInterface
public interface ProgressListener {
    /**
     * @param done the units of the search finished: rows the rule group search starts from,
     *     or top-level subtrees of the reg-cluster search
     * @param total the units in all, 0 while the input is still being read
     * @param found the rule groups or clusters found so far
     */
    void progress(long done, long total, long found);
}
