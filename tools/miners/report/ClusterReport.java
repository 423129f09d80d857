package miners.report;

import com.google.gson.Gson;
import java.io.IOException;
import java.io.InputStream;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Base64;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.regex.Pattern;
import miners.RegCluster;

/**
 * A folder a person can open without a network: index.html (self-contained: the plotting
 * library, the table library and the data inline; the family table, an overview of the top
 * families and the first families drawn), a page of their own under families/ for the next
 * ones, the member genes of the listed clusters under genes/, and every cluster in
 * clusters.tsv and clusters.json.
 */
public final class ClusterReport {
    /** Members listed per family; the rest are in clusters.tsv. */
    static final int LISTED_MEMBERS = 100;
    private static final String WEB = "web/";
    /** Vega draws the plots; jQuery's DataTables sorts and pages the family table. */
    private static final String[] INDEX_SCRIPTS = {
        "vega.min.js", "jquery.min.js", "jquery.dataTables.min.js", "report.js"};
    private static final String[] FAMILY_SCRIPTS = {"vega.min.js", "report.js"};
    /** The folders of a report, and the names of the files a report writes there. */
    private static final String[] FOLDERS = {"families", "genes", "assets"};
    private static final Pattern OWN_FILE = Pattern.compile("families/family-[0-9]+\\.html"
            + "|genes/cluster-[0-9]+(\\.rising|\\.falling)?\\.txt|assets/report\\.(js|css)"
            + "|assets/gene-index\\.js|enrichment\\.tsv");

    /** Gene sets shown per family and direction; the rest are in enrichment.tsv. */
    static final int SHOWN_SETS = 5;
    static final String ENRICHMENT_HEADER =
            "family\tdirection\tset\toverlap\tset_size\tlist_size\tp\tq\n";

    private final Analysis analysis;
    private final Provenance provenance;
    private final GeneSets geneSets;
    private final PageData data;
    private final Map<String, String> files = new LinkedHashMap<>();
    private final StringBuilder enrichment = new StringBuilder(ENRICHMENT_HEADER);

    private ClusterReport(Analysis analysis, Provenance provenance, GeneSets geneSets,
            int inPage, int withPage) {
        this.analysis = analysis;
        this.provenance = provenance;
        this.geneSets = geneSets;
        this.data = new PageData(analysis, inPage, withPage);
    }

    /**
     * @param inPage   how many families are drawn in index.html
     * @param withPage how many families (counting those) have plots at all
     * @param provenance where the clusters come from and what the report assumed
     * @param geneSets   sets to test each family with plots against; null for none
     */
    public static void write(Path outDir, Analysis analysis, int inPage, int withPage,
            Provenance provenance, GeneSets geneSets) throws IOException {
        int pages = Math.max(inPage, withPage);
        new ClusterReport(analysis, provenance, geneSets, inPage, pages)
                .writeAll(outDir, inPage, pages);
    }

    private void writeAll(Path outDir, int inPage, int withPage) throws IOException {
        Gson gson = new Gson();
        StringBuilder index = head("Reg-cluster report: " + provenance.dataSet, "")
                .append("<h1>Reg-cluster report: ").append(escape(provenance.dataSet))
                .append("</h1>\n").append(PageText.summary(analysis, inPage, withPage))
                .append(PageText.significance(analysis, provenance.stopped)).append(provenance.html())
                .append(resource("guide.html")).append(PageText.geneSearch())
                .append("<h2 id=\"index\">Families</h2>\n").append(PageText.ranking(analysis))
                .append(PageText.conditionFilter())
                .append("<table id=\"families\" class=\"display compact\"></table>\n")
                .append(moreFamilies())
                .append("<h2 id=\"usage\">How often each condition starts or joins a chain"
                        + "</h2>\n<div class=\"usage\"><div id=\"usage-starts\" class=\"figure\">"
                        + "</div><div id=\"usage-chain\" class=\"figure\"></div></div>\n")
                .append("<h2>How the top families relate</h2>\n<div id=\"overview\" "
                        + "class=\"figure\"></div>\n");
        int families = analysis.families.count();
        for (int family = 0; family < Math.min(withPage, families); family++) {
            String section = section(family, family < inPage ? "" : "../");
            if (family < inPage) {
                index.append(section);
            } else {
                files.put("families/family-" + (family + 1) + ".html",
                        head("Family " + (family + 1) + ": " + provenance.dataSet, "../")
                                .append(PageText.geneSearch()).append(section)
                                .append(data(gson.toJson(data.familyPage(family))))
                                .append("<script src=\"../assets/gene-index.js\"></script>\n")
                                .append("<script src=\"../assets/report.js\"></script>\n")
                                .append("</body></html>\n").toString());
            }
        }
        index.append(data(gson.toJson(data.page())))
                .append("<script src=\"assets/gene-index.js\"></script>\n");
        for (String script : INDEX_SCRIPTS) {
            index.append("<script>").append(resource(script)).append("</script>\n");
        }
        files.put("index.html", index.append("</body></html>\n").toString());
        files.put("assets/gene-index.js", "var geneIndex = " + gson.toJson(data.geneIndex())
                + ";\n");
        if (withPage > inPage && families > inPage) {
            files.put("assets/report.js", scripts(FAMILY_SCRIPTS));
            files.put("assets/report.css", resource("report.css"));
        }
        addGeneLists(Math.max(data.tableRows(), Math.min(withPage, families)), withPage);
        if (geneSets != null) {
            files.put("enrichment.tsv", enrichment.toString());
        }
        files.put("clusters.tsv", ClusterExport.tsv(analysis));
        files.put("clusters.json", ClusterExport.json(analysis));
        removeEarlierFiles(outDir);
        for (Map.Entry<String, String> file : files.entrySet()) {
            Path path = outDir.resolve(file.getKey());
            Files.createDirectories(path.getParent());
            Files.write(path, file.getValue().getBytes(StandardCharsets.UTF_8));
        }
    }

    /**
     * Removes the family pages, gene lists and assets an earlier report left in the folder
     * that this one does not write again: a report of more families or members would leave
     * pages of families this one does not list. Files of other names stay.
     */
    private void removeEarlierFiles(Path outDir) throws IOException {
        for (String folder : FOLDERS) {
            Path directory = outDir.resolve(folder);
            if (!Files.isDirectory(directory)) {
                continue;
            }
            try (DirectoryStream<Path> entries = Files.newDirectoryStream(directory)) {
                for (Path entry : entries) {
                    String name = folder + "/" + entry.getFileName();
                    if (OWN_FILE.matcher(name).matches() && !files.containsKey(name)) {
                        Files.delete(entry);
                    }
                }
            }
        }
    }

    /** The gene lists of the first families' representatives, and of the members listed. */
    private void addGeneLists(int familyCount, int withPage) {
        for (int family = 0; family < familyCount; family++) {
            int[] members = analysis.families.members(family);
            int listed = family < withPage ? Math.min(LISTED_MEMBERS, members.length) : 1;
            for (int i = 0; i < listed; i++) {
                files.put(PageData.geneFile(members[i], ""), analysis.geneList(members[i]));
            }
            if (family < withPage) {
                RegCluster c = analysis.clusters.get(members[0]);
                files.put(PageData.geneFile(members[0], ".rising"), analysis.geneList(c.pMembers()));
                files.put(PageData.geneFile(members[0], ".falling"),
                        analysis.geneList(c.nMembers()));
            }
        }
    }

    private String moreFamilies() {
        int more = analysis.families.count() - data.tableRows();
        return more <= 0 ? "" : "<p>" + more + " more families are in clusters.tsv.</p>\n";
    }

    /** The style sheets inline in index.html, linked from the family pages. */
    private StringBuilder head(String title, String up) {
        StringBuilder html = new StringBuilder("<!DOCTYPE html>\n<html lang=\"en\"><head>"
                + "<meta charset=\"utf-8\">\n<title>").append(escape(title)).append("</title>\n");
        if (up.isEmpty()) {
            html.append("<style>").append(tableStyle()).append(resource("report.css"))
                    .append("</style>\n");
        } else {
            html.append("<link rel=\"stylesheet\" href=\"").append(up)
                    .append("assets/report.css\">\n");
        }
        return html.append("</head>\n<body>\n");
    }

    private String section(int family, String up) {
        int[] members = analysis.families.members(family);
        RegCluster c = analysis.clusters.get(members[0]);
        Coherence.Score score = analysis.scores[members[0]];
        String back = up.isEmpty() ? "#index" : "../index.html#index";
        StringBuilder html = new StringBuilder(String.format(Locale.ROOT,
                "<section id=\"family-%d\">\n<h2>Family %d of %s: %d genes rising (p) and %d"
                        + " falling (n) over %s</h2>\n<p class=\"links\">%s</p>\n"
                        + "<p>Representative: cluster %d of the result file. FDR %s. Coherence"
                        + " %.2f (z = %.2f against random genes on the chain). %d cluster%s in"
                        + " the family. Gene lists: %s · %s · %s</p>\n",
                family + 1, family + 1, escape(provenance.dataSet), c.pMembers().length,
                c.nMembers().length, escape(names(c.chain(), false)),
                neighbourLinks(family, up, back), members[0], PageText.fdr(analysis, family),
                score.coherence, score.z, members.length, members.length == 1 ? "" : "s",
                geneLink(up, members[0], "", "all members"),
                geneLink(up, members[0], ".rising", "rising"),
                geneLink(up, members[0], ".falling", "falling")));
        html.append("<div class=\"views\" data-family=\"").append(family + 1).append("\"></div>")
                .append("<div class=\"plots\"><div class=\"heatmap figure\" id=\"heatmap-")
                .append(family + 1).append("\"></div><div class=\"lines figure\" id=\"lines-")
                .append(family + 1).append("\"></div></div>\n<p class=\"members\"><b>p-members"
                        + " (rising):</b> ")
                .append(escape(names(c.pMembers(), true)))
                .append("</p>\n<p class=\"members\"><b>n-members (falling):</b> ")
                .append(escape(names(c.nMembers(), true))).append("</p>\n");
        if (geneSets != null) {
            html.append(enrichment(family, "rising", c.pMembers()))
                    .append(enrichment(family, "falling", c.nMembers()));
        }
        return html.append(memberTable(members, up)).append("</section>\n").toString();
    }

    /** The family's top gene sets in a small table; every set with an overlap in the TSV. */
    private String enrichment(int family, String direction, int[] genes) {
        List<GeneSets.Hit> hits = geneSets.enrichment(genes);
        for (GeneSets.Hit hit : hits) {
            enrichment.append(family + 1).append('\t').append(direction).append('\t')
                    .append(hit.set).append('\t').append(hit.overlap).append('\t')
                    .append(hit.setSize).append('\t').append(hit.listSize).append('\t')
                    .append(String.format(Locale.ROOT, "%.3g\t%.3g\n", hit.p, hit.q));
        }
        StringBuilder html = new StringBuilder("<table class=\"enrichment\"><caption>Gene sets"
                + " of " + escape(geneSets.file.getFileName().toString()) + " in the "
                + direction + " genes (hypergeometric against the matrix's genes,"
                + " Benjamini–Hochberg q)</caption>\n<tr><th>set</th><th>overlap</th>"
                + "<th>set size</th><th>p</th><th>q</th></tr>\n");
        for (GeneSets.Hit hit : hits.subList(0, Math.min(SHOWN_SETS, hits.size()))) {
            html.append(String.format(Locale.ROOT, "<tr><td>%s</td><td>%d of %d</td><td>%d</td>"
                    + "<td>%.3g</td><td>%.3g</td></tr>\n", escape(hit.set), hit.overlap,
                    hit.listSize, hit.setSize, hit.p, hit.q));
        }
        if (hits.isEmpty()) {
            html.append("<tr><td colspan=\"5\">no set holds any of these genes</td></tr>\n");
        }
        return html.append("</table>\n").toString();
    }

    private static String geneLink(String up, int cluster, String kind, String label) {
        return "<a href=\"" + up + PageData.geneFile(cluster, kind) + "\" download>" + label
                + "</a>";
    }

    /** Links to the previous and next family with plots, and back to the table. */
    private String neighbourLinks(int family, String up, String back) {
        StringBuilder links = new StringBuilder();
        if (family > 0) {
            links.append("<a class=\"previous\" href=\"").append(familyHref(family - 1, up))
                    .append("\">← family ").append(family).append("</a> · ");
        }
        links.append("<a href=\"").append(back).append("\">the families</a>");
        if (family + 1 < Math.min(analysis.families.count(), data.withPage)) {
            links.append(" · <a class=\"next\" href=\"").append(familyHref(family + 1, up))
                    .append("\">family ").append(family + 2).append(" →</a>");
        }
        return links.toString();
    }

    /** A family's plots, seen from a page {@code up} below the report's folder. */
    private String familyHref(int family, String up) {
        String link = PageData.link(family, data.inPage, data.withPage);
        boolean inIndex = link.startsWith("#");
        return up.isEmpty() ? link : inIndex ? up + "index.html" + link : up + link;
    }

    private String memberTable(int[] members, String up) {
        StringBuilder html = new StringBuilder("<details><summary>")
                .append(members.length).append(members.length == 1 ? " cluster" : " clusters")
                .append(" in this family</summary>\n<table class=\"members\"><tr><th>cluster</th>"
                        + "<th>genes (p + n)</th><th>chain</th><th>coherence z</th><th>gene list</th>"
                        + "</tr>\n");
        for (int i = 0; i < Math.min(LISTED_MEMBERS, members.length); i++) {
            RegCluster c = analysis.clusters.get(members[i]);
            html.append(String.format(Locale.ROOT, "<tr><td>%d</td><td>%d (%d + %d)</td>"
                    + "<td>%s</td><td>%.2f</td><td><a href=\"%s%s\" download>genes</a></td></tr>\n",
                    members[i], c.genes(), c.pMembers().length,
                    c.nMembers().length, escape(names(c.chain(), false)),
                    analysis.scores[members[i]].z, up, PageData.geneFile(members[i], "")));
        }
        html.append("</table>\n");
        if (members.length > LISTED_MEMBERS) {
            html.append("<p>").append(members.length - LISTED_MEMBERS)
                    .append(" more in clusters.tsv.</p>\n");
        }
        return html.append("</details>\n").toString();
    }

    private String names(int[] numbers, boolean genes) {
        StringBuilder out = new StringBuilder();
        for (int number : numbers) {
            out.append(out.length() == 0 ? "" : " ").append(genes
                    ? analysis.matrix.geneName(number) : analysis.matrix.conditionName(number));
        }
        return out.length() == 0 ? "none" : out.toString();
    }

    /** Gson escapes "<" and ">", so the JSON cannot end the script element early. */
    private static String data(String json) {
        return "<script type=\"application/json\" id=\"report-data\">" + json + "</script>\n";
    }

    private static String scripts(String[] names) {
        StringBuilder out = new StringBuilder();
        for (String name : names) {
            out.append(resource(name)).append(";\n");
        }
        return out.toString();
    }

    /** DataTables' style sheet, its sort arrows inline. */
    private static String tableStyle() {
        String css = resource("jquery.dataTables.min.css");
        for (String arrow : new String[] {"sort_asc", "sort_asc_disabled", "sort_both",
                "sort_desc", "sort_desc_disabled"}) {
            css = css.replace("../images/" + arrow + ".png", "data:image/png;base64,"
                    + Base64.getEncoder().encodeToString(bytes(arrow + ".png")));
        }
        return css;
    }

    private static String resource(String name) {
        return new String(bytes(name), StandardCharsets.UTF_8);
    }

    /** A file packed into the jar at build time (see CMakeLists.txt). */
    private static byte[] bytes(String name) {
        try (InputStream in = ClusterReport.class.getResourceAsStream(WEB + name)) {
            if (in == null) {
                throw new IllegalStateException("miners-tools.jar lacks " + WEB + name
                        + ": run scripts/setup.sh, then rebuild");
            }
            return in.readAllBytes();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                .replace("\"", "&quot;");
    }
}
