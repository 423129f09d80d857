package miners;

import java.util.Collections;
import java.util.List;

/** What one reg-cluster mining call found: its clusters, whether the stop cut them, its log. */
public final class RegClusterResult {
    /**
     * The most clusters one call stores; the call that stores this many stops its search
     * there, and its result file holds one fewer.
     */
    public static final int CLUSTER_LIMIT = 60000;

    private final List<RegCluster> clusters;
    private final boolean truncated;
    private final String log;

    RegClusterResult(List<RegCluster> clusters, boolean truncated, String log) {
        this.clusters = Collections.unmodifiableList(clusters);
        this.truncated = truncated;
        this.log = log;
    }

    /** @return the clusters in the order they were found */
    public List<RegCluster> clusters() {
        return clusters;
    }

    /**
     * @return whether the search stopped at {@value #CLUSTER_LIMIT} clusters (the library's
     *     count is exactly that only then), so that more clusters of the data went unreported
     */
    public boolean truncated() {
        return truncated;
    }

    /** @return the lines the library printed during the call (parameters, clusters, run time) */
    public String log() {
        return log;
    }

    @Override
    public String toString() {
        return clusters.size() + " clusters" + (truncated ? ", cut at the limit" : "");
    }
}
