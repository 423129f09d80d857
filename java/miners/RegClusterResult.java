package miners;

import java.util.List;

/** What one reg-cluster mining call found: its clusters, whether the stop cut them, its log. */
public final class RegClusterResult extends CallResult<RegCluster> {
    /**
     * The most clusters one call stores; the call that stores this many stops its search
     * there, and its result file holds one fewer.
     */
    public static final int CLUSTER_LIMIT = 60000;

    private final boolean truncated;

    RegClusterResult(List<RegCluster> clusters, boolean truncated, String log) {
        super(clusters, log);
        this.truncated = truncated;
    }

    /** @return the clusters in the order they were found */
    public List<RegCluster> clusters() {
        return found();
    }

    /**
     * @return whether the search stopped at {@value #CLUSTER_LIMIT} clusters (the library's
     *     count is exactly that only then), so that more clusters of the data went unreported
     */
    public boolean truncated() {
        return truncated;
    }

    @Override
    public String toString() {
        return found().size() + " clusters" + (truncated ? ", cut at the limit" : "");
    }
}
