package miners.report;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import miners.RegCluster;

/**
 * What the page's script draws, as plain maps and lists that Gson turns into JSON: the rows
 * of the family table, the overview of the top families and each drawn family's heatmap
 * rows (z-scores per gene over all conditions, the chain's first).
 */
final class PageData {
    /** z-scores beyond this are drawn in the colour of the end of the scale. */
    static final double Z_LIMIT = 3;
    static final int OVERVIEW_FAMILIES = 30;
    /** Rows of the family table; the other families are in clusters.tsv. */
    static final int TABLE_FAMILIES = 1000;
    private static final int FIRST_GENES = 6;

    private final Analysis analysis;
    private final float[][] zScores;

    PageData(Analysis analysis) {
        this.analysis = analysis;
        this.zScores = GeneProfiles.zScores(analysis.matrix);
    }

    /** Where a family's plots are: its section of the page, its own page, or nowhere. */
    static String link(int family, int inPage, int withPage) {
        return family < inPage ? "#family-" + (family + 1)
                : family < withPage ? "families/family-" + (family + 1) + ".html" : "";
    }

    static String geneFile(int cluster) {
        return "genes/cluster-" + cluster + ".txt";
    }

    int tableRows() {
        return Math.min(TABLE_FAMILIES, analysis.families.count());
    }

    Map<String, Object> page(int inPage, int withPage) {
        Map<String, Object> page = new LinkedHashMap<>();
        page.put("zLimit", Z_LIMIT);
        page.put("conditions", analysis.matrix.conditionNames());
        List<Map<String, Object>> table = new ArrayList<>();
        for (int family = 0; family < tableRows(); family++) {
            table.add(tableRow(family, link(family, inPage, withPage), family < withPage));
        }
        page.put("table", table);
        page.put("overview", overview(Math.min(OVERVIEW_FAMILIES, analysis.families.count())));
        List<Map<String, Object>> drawn = new ArrayList<>();
        for (int family = 0; family < Math.min(inPage, analysis.families.count()); family++) {
            drawn.add(drawing(family));
        }
        page.put("families", drawn);
        return page;
    }

    /** The data of a family page: one family drawn, no table. */
    Map<String, Object> familyPage(int family) {
        Map<String, Object> page = new LinkedHashMap<>();
        page.put("zLimit", Z_LIMIT);
        page.put("conditions", analysis.matrix.conditionNames());
        page.put("families", List.of(drawing(family)));
        return page;
    }

    private Map<String, Object> tableRow(int family, String link, boolean thumbnail) {
        int representative = analysis.families.members(family)[0];
        RegCluster c = analysis.clusters.get(representative);
        Map<String, Object> row = new LinkedHashMap<>();
        row.put("rank", family + 1);
        row.put("cluster", representative);
        row.put("members", analysis.families.members(family).length);
        row.put("p", c.pMembers().length);
        row.put("n", c.nMembers().length);
        row.put("conditions", c.conditions());
        row.put("size", c.cells());
        row.put("score", Math.round(analysis.scores[representative].z * 100) / 100.0);
        row.put("pValue", ClusterExport.round(analysis.scores[representative].pValue));
        row.put("chain", names(c.chain(), false, c.chain().length));
        row.put("genes", names(Analysis.members(c), true, FIRST_GENES));
        row.put("link", link);
        row.put("geneFile", geneFile(representative));
        if (thumbnail) {
            row.put("thumb", rows(Analysis.members(c), c.chain()));
        }
        return row;
    }

    private String names(int[] numbers, boolean genes, int limit) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < Math.min(limit, numbers.length); i++) {
            out.append(i == 0 ? "" : " ").append(genes ? analysis.matrix.geneName(numbers[i])
                    : analysis.matrix.conditionName(numbers[i]));
        }
        return numbers.length > limit ? out + " …" : out.toString();
    }

    /** The chain's conditions in chain order, then the others in matrix order. */
    private int[] displayColumns(int[] chain) {
        int[] columns = Arrays.copyOf(chain, analysis.matrix.numConditions());
        boolean[] inChain = new boolean[columns.length];
        for (int c : chain) {
            inChain[c] = true;
        }
        int next = chain.length;
        for (int c = 0; c < columns.length; c++) {
            if (!inChain[c]) {
                columns[next++] = c;
            }
        }
        return columns;
    }

    /** z-scores of the genes at the columns, two decimals. */
    private float[][] rows(int[] genes, int[] columns) {
        float[][] rows = new float[genes.length][columns.length];
        for (int r = 0; r < genes.length; r++) {
            for (int i = 0; i < columns.length; i++) {
                rows[r][i] = Math.round(zScores[genes[r]][columns[i]] * 100) / 100f;
            }
        }
        return rows;
    }

    private Map<String, Object> drawing(int family) {
        RegCluster c = analysis.clusters.get(analysis.families.members(family)[0]);
        int[] genes = Analysis.members(c);
        int[] columns = displayColumns(c.chain());
        List<String> geneNames = new ArrayList<>();
        for (int gene : genes) {
            geneNames.add(analysis.matrix.geneName(gene));
        }
        Map<String, Object> drawing = new LinkedHashMap<>();
        drawing.put("rank", family + 1);
        drawing.put("p", c.pMembers().length);
        drawing.put("chainLength", c.conditions());
        drawing.put("columns", columns);
        drawing.put("genes", geneNames);
        drawing.put("rows", rows(genes, columns));
        return drawing;
    }

    /** Gene Jaccard (shared over either) between the representatives of the first families. */
    private Map<String, Object> overview(int count) {
        List<String> labels = new ArrayList<>();
        List<int[]> geneSets = new ArrayList<>();
        for (int family = 0; family < count; family++) {
            RegCluster c = analysis.clusters.get(analysis.families.members(family)[0]);
            int[] genes = Analysis.members(c);
            Arrays.sort(genes);
            geneSets.add(genes);
            labels.add("F" + (family + 1) + ": " + names(c.chain(), false, c.chain().length));
        }
        double[][] jaccard = new double[count][count];
        for (int a = 0; a < count; a++) {
            for (int b = 0; b < count; b++) {
                int shared = Families.shared(geneSets.get(a), geneSets.get(b));
                jaccard[a][b] = ClusterExport.round((double) shared
                        / (geneSets.get(a).length + geneSets.get(b).length - shared));
            }
        }
        Map<String, Object> overview = new LinkedHashMap<>();
        overview.put("labels", labels);
        overview.put("jaccard", jaccard);
        return overview;
    }
}
