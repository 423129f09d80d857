package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import miners.ExpressionMatrix;

/**
 * A folder a person can open: index.html (self-contained: an index of the ranked clusters,
 * then each shown cluster with its plots inline and its member names), the same plots as
 * standalone SVG files under plots/, and every ranked cluster in clusters.tsv and
 * clusters.json.
 */
public final class ClusterReport {
    private static final String STYLE = "body{font-family:sans-serif;margin:2em;max-width:80em}"
            + "table{border-collapse:collapse}td,th{padding:2px 8px;text-align:right}"
            + "th{border-bottom:1px solid #888}section{margin-top:2em;border-top:1px solid #ccc}"
            + "p.members{font-size:90%;word-spacing:0.3em}"
            + ".plots svg{vertical-align:top;margin:0 2em 1em 0}";

    private ClusterReport() {
    }

    /**
     * @param ranked   the clusters to list, largest first
     * @param shown    how many of the first ones get their plots
     * @param summary  one sentence on where the clusters come from and how they were chosen
     */
    public static void write(Path outDir, List<Cluster> ranked, int shown, ExpressionMatrix matrix,
            String summary) throws IOException {
        Map<String, String> files = new LinkedHashMap<>();
        StringBuilder html = new StringBuilder();
        html.append("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n")
                .append("<title>Reg-cluster report</title><style>").append(STYLE)
                .append("</style></head>\n<body>\n<h1>Reg-cluster report</h1>\n<p>")
                .append(ClusterPlots.escape(summary)).append("</p>\n");
        appendIndex(html, ranked, shown, matrix);
        for (int r = 0; r < Math.min(shown, ranked.size()); r++) {
            String lines = ClusterPlots.lines(ranked.get(r), matrix);
            String heatmap = ClusterPlots.heatmap(ranked.get(r), matrix);
            files.put("plots/rank-" + (r + 1) + "-lines.svg", lines);
            files.put("plots/rank-" + (r + 1) + "-heatmap.svg", heatmap);
            appendSection(html, r + 1, ranked.get(r), matrix, lines, heatmap);
        }
        html.append("</body></html>\n");
        files.put("index.html", html.toString());
        files.put("clusters.tsv", ClusterExport.tsv(ranked, matrix));
        files.put("clusters.json", ClusterExport.json(ranked, matrix));
        Files.createDirectories(outDir.resolve("plots"));
        for (Map.Entry<String, String> file : files.entrySet()) {
            Files.write(outDir.resolve(file.getKey()),
                    file.getValue().getBytes(StandardCharsets.UTF_8));
        }
    }

    private static void appendIndex(StringBuilder html, List<Cluster> ranked, int shown,
            ExpressionMatrix matrix) {
        html.append("<table id=\"index\">\n<tr><th>rank</th><th>cluster</th>"
                + "<th>genes (p + n)</th><th>conditions</th><th>size</th>"
                + "<th style=\"text-align:left\">chain</th></tr>\n");
        for (int r = 0; r < Math.min(shown, ranked.size()); r++) {
            Cluster c = ranked.get(r);
            html.append(String.format(Locale.ROOT,
                    "<tr><td><a href=\"#rank-%d\">%d</a></td><td>%d</td><td>%d (%d + %d)</td>"
                    + "<td>%d</td><td>%d</td><td style=\"text-align:left\">%s</td></tr>\n",
                    r + 1, r + 1, c.number(), c.geneCount(), c.pMembers().length,
                    c.nMembers().length, c.chain().length, c.size(),
                    names(c.chain(), matrix, false)));
        }
        html.append("</table>\n");
        if (ranked.size() > shown) {
            html.append("<p>").append(ranked.size() - shown)
                    .append(" smaller clusters are listed in clusters.tsv and clusters.json"
                            + " only.</p>\n");
        }
    }

    private static void appendSection(StringBuilder html, int rank, Cluster c,
            ExpressionMatrix matrix, String lines, String heatmap) {
        html.append(String.format(Locale.ROOT, "<section id=\"rank-%d\">\n<h2>Rank %d: cluster %d, "
                + "%d genes × %d conditions</h2>\n<p>Chain: %s</p>\n", rank, rank, c.number(),
                c.geneCount(), c.chain().length, names(c.chain(), matrix, false)));
        html.append("<div class=\"plots\">\n").append(lines).append(heatmap).append("</div>\n");
        html.append("<p class=\"members\"><b>p-members (rising):</b> ")
                .append(names(c.pMembers(), matrix, true)).append("</p>\n")
                .append("<p class=\"members\"><b>n-members (falling):</b> ")
                .append(names(c.nMembers(), matrix, true)).append("</p>\n</section>\n");
    }

    private static String names(int[] numbers, ExpressionMatrix matrix, boolean genes) {
        StringBuilder out = new StringBuilder();
        for (int number : numbers) {
            out.append(out.length() == 0 ? "" : " ").append(ClusterPlots.escape(
                    genes ? matrix.geneName(number) : matrix.conditionName(number)));
        }
        return out.length() == 0 ? "none" : out.toString();
    }
}
