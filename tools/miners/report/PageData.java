package miners.report;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.IntStream;
import miners.RegCluster;

/**
 * What the page's script draws, as plain maps and lists that Gson turns into JSON: the rows
 * of the family table, the condition usage, the gene → families index, the overview of the top families and each drawn family's heatmap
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
    /** Families drawn in the index, and those with plots at all (counting those). */
    final int inPage;
    final int withPage;

    PageData(Analysis analysis, int inPage, int withPage) {
        this.analysis = analysis;
        this.zScores = GeneProfiles.zScores(analysis.matrix);
        this.inPage = inPage;
        this.withPage = withPage;
    }

    /** Where a family's plots are: its section of the page, its own page, or nowhere. */
    static String link(int family, int inPage, int withPage) {
        return family < inPage ? "#family-" + (family + 1)
                : family < withPage ? "families/family-" + (family + 1) + ".html" : "";
    }

    /** @param kind "" for all members, ".rising" or ".falling" */
    static String geneFile(int cluster, String kind) {
        return "genes/cluster-" + cluster + kind + ".txt";
    }

    /**
     * The families of the table, in number order: all of them when they fit; otherwise those
     * of lowest FDR (the lower number first among equals), or the first by number when no
     * significance was computed.
     */
    int[] tableFamilies() {
        int count = analysis.families.count();
        if (count <= TABLE_FAMILIES || analysis.fdr == null) {
            return IntStream.range(0, Math.min(TABLE_FAMILIES, count)).toArray();
        }
        double[] fdr = analysis.fdr;
        return IntStream.range(0, count).boxed()
                .sorted(Comparator.comparingDouble((Integer f) -> fdr[f])
                        .thenComparingInt(f -> f))
                .limit(TABLE_FAMILIES).mapToInt(Integer::intValue).sorted().toArray();
    }

    Map<String, Object> page() {
        Map<String, Object> page = new LinkedHashMap<>();
        page.put("zLimit", Z_LIMIT);
        page.put("conditions", analysis.matrix.conditionNames());
        page.put("usage", conditionUsage());
        page.put("significance", analysis.fdr != null);
        List<Map<String, Object>> table = new ArrayList<>();
        for (int family : tableFamilies()) {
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
        page.put("familyPage", true);
        page.put("zLimit", Z_LIMIT);
        page.put("conditions", analysis.matrix.conditionNames());
        page.put("families", List.of(drawing(family)));
        return page;
    }

    private Map<String, Object> tableRow(int family, String link, boolean thumbnail) {
        int representative = analysis.families.members(family)[0];
        RegCluster c = analysis.clusters.get(representative);
        Map<String, Object> row = new LinkedHashMap<>();
        row.put("family", family + 1);
        row.put("cluster", representative);
        row.put("members", analysis.families.members(family).length);
        row.put("p", c.pMembers().length);
        row.put("n", c.nMembers().length);
        row.put("conditions", c.conditions());
        row.put("size", c.cells());
        row.put("coherence", ClusterExport.round(analysis.scores[representative].coherence));
        row.put("score", Math.round(analysis.scores[representative].z * 100) / 100.0);
        row.put("fdr", analysis.fdr == null ? null : ClusterExport.round(analysis.fdr[family]));
        row.put("chain", names(c.chain(), false, c.chain().length));
        row.put("chainConditions", c.chain());
        row.put("genes", names(Analysis.members(c), true, FIRST_GENES));
        row.put("link", link);
        row.put("geneFile", geneFile(representative, ""));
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
        int[] genes = byLastStep(c);
        int[] columns = displayColumns(c.chain());
        List<String> geneNames = new ArrayList<>();
        for (int gene : genes) {
            geneNames.add(analysis.matrix.geneName(gene));
        }
        Map<String, Object> drawing = new LinkedHashMap<>();
        drawing.put("family", family + 1);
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

    /**
     * The members, rising ones then falling ones, each group ordered by its z-score at the
     * chain's last condition: rising genes highest first, falling ones lowest first.
     */
    private int[] byLastStep(RegCluster c) {
        int last = c.chain()[c.chain().length - 1];
        int[] genes = Analysis.members(c);
        Integer[] order = new Integer[genes.length];
        for (int i = 0; i < order.length; i++) {
            order[i] = genes[i];
        }
        int p = c.pMembers().length;
        Arrays.sort(order, 0, p, (a, b) -> Float.compare(zScores[b][last], zScores[a][last]));
        Arrays.sort(order, p, order.length,
                (a, b) -> Float.compare(zScores[a][last], zScores[b][last]));
        for (int i = 0; i < order.length; i++) {
            genes[i] = order[i];
        }
        return genes;
    }

    /**
     * How many clusters start at each condition and how many hold it in their chain, in the
     * data and per shuffled copy on average.
     */
    private Map<String, Object> conditionUsage() {
        int conditions = analysis.matrix.numConditions();
        int[] starts = new int[conditions];
        int[] inChain = new int[conditions];
        for (RegCluster c : analysis.clusters) {
            starts[c.chain()[0]]++;
            for (int condition : c.chain()) {
                inChain[condition]++;
            }
        }
        Map<String, Object> usage = new LinkedHashMap<>();
        usage.put("starts", starts);
        usage.put("inChain", inChain);
        ShuffledSearches nulls = analysis.nulls;
        if (nulls != null && nulls.copies() > 0) {
            usage.put("shuffledStarts", perCopy(nulls.starts, nulls.copies()));
            usage.put("shuffledInChain", perCopy(nulls.inChain, nulls.copies()));
        }
        return usage;
    }

    private static double[] perCopy(long[] sums, int copies) {
        double[] means = new double[sums.length];
        for (int i = 0; i < sums.length; i++) {
            means[i] = Math.round(sums[i] * 100.0 / copies) / 100.0;
        }
        return means;
    }

    /**
     * Every gene in a family's representative, over all families: its name to the families,
     * as family numbers, negative where the gene falls (an n-member); and each family's FDR.
     */
    Map<String, Object> geneIndex() {
        Map<String, List<Integer>> families = new java.util.TreeMap<>();
        for (int family = 0; family < analysis.families.count(); family++) {
            RegCluster c = analysis.clusters.get(analysis.families.members(family)[0]);
            for (int gene : c.pMembers()) {
                families.computeIfAbsent(analysis.matrix.geneName(gene), k -> new ArrayList<>())
                        .add(family + 1);
            }
            for (int gene : c.nMembers()) {
                families.computeIfAbsent(analysis.matrix.geneName(gene), k -> new ArrayList<>())
                        .add(-(family + 1));
            }
        }
        Map<String, Object> index = new LinkedHashMap<>();
        index.put("inPage", inPage);
        index.put("withPage", withPage);
        index.put("fdr", analysis.fdr == null ? null : rounded(analysis.fdr));
        index.put("genes", families);
        return index;
    }

    private static double[] rounded(double[] values) {
        double[] out = new double[values.length];
        for (int i = 0; i < out.length; i++) {
            out[i] = ClusterExport.round(values[i]);
        }
        return out;
    }
}
