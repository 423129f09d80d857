package miners.report;

import java.nio.file.Path;
import java.time.Instant;
import java.time.temporal.ChronoUnit;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import miners.RegClusterResult;

/**
 * Where a report comes from: the matrix and result file, the mining parameters and where
 * they were learnt, whether the run stopped at the store's limit, the report's own options
 * and when it was made; and what the report had to assume (names files missing).
 */
public final class Provenance {
    public final String dataSet;
    private final Map<String, String> facts = new LinkedHashMap<>();
    private final List<String> notes;
    /** Whether the run of the data stopped at the store's limit (known from its log). */
    final boolean stopped;

    public Provenance(Path matrixFile, Path resultFile, MiningParameters parameters, RunLog log,
            List<String> notes) {
        dataSet = matrixFile.getFileName().toString();
        this.notes = new ArrayList<>(notes);
        this.stopped = log != null && log.stopped();
        facts.put("matrix", matrixFile.toString());
        facts.put("result file", resultFile.toString());
        facts.put("mining parameters", parameters == null
                ? "unknown (give --log FILE, the run's standard output)" : parameters.toString());
        if (log != null) {
            facts.put("run", String.format(Locale.ROOT, "%,d clusters reported (%s)%s",
                    log.clusterCount, log.file.getFileName(), stopped ? String.format(Locale.ROOT,
                            "; the search stopped at the store's limit of %,d clusters, so the"
                                    + " result holds the %,d met first, not all the data holds",
                            RegClusterResult.CLUSTER_LIMIT, RegClusterResult.CLUSTER_LIMIT - 1)
                            : ", the search ran to its end"));
        }
        facts.put("made", Instant.now().truncatedTo(ChronoUnit.SECONDS).toString());
    }

    /** The report's own options, as the command line that made it gives them. */
    public void addReportOptions(String options) {
        facts.put("report options", options);
    }

    List<String> notes() {
        return notes;
    }

    /** The facts as a definition list, escaped. */
    String html() {
        StringBuilder html = new StringBuilder("<dl class=\"provenance\">\n");
        for (Map.Entry<String, String> fact : facts.entrySet()) {
            html.append("<dt>").append(ClusterReport.escape(fact.getKey())).append("</dt><dd>")
                    .append(ClusterReport.escape(fact.getValue())).append("</dd>\n");
        }
        html.append("</dl>\n");
        for (String note : notes) {
            html.append("<p class=\"note\"><b>Note:</b> ").append(ClusterReport.escape(note))
                    .append("</p>\n");
        }
        return html.toString();
    }
}
