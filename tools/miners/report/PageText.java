package miners.report;

import java.util.Locale;
import miners.RegClusterResult;

/** The sentences of the index page that say what the numbers are and how they were made. */
final class PageText {
    private PageText() {
    }

    static String summary(Analysis analysis, int inPage, int withPage) {
        int families = analysis.families.count();
        return String.format(Locale.ROOT, "<p>%,d clusters over %d genes × %d conditions, in %,d"
                + " families of near-copies; the first %d families are drawn here, the next %d"
                + " on pages of their own.</p>\n", analysis.clusters.size(),
                analysis.matrix.numGenes(), analysis.matrix.numConditions(), families,
                Math.min(inPage, families), Math.max(0, Math.min(withPage, families) - inPage));
    }

    /** What the FDR is, from how many shuffled copies, and where it is only a bound. */
    static String significance(Analysis analysis, boolean dataStopped) {
        ShuffledSearches nulls = analysis.nulls;
        if (analysis.fdr == null) {
            return "<p class=\"significance\"><b>Significance:</b> none computed (--shuffles 0,"
                    + " or the mining parameters unknown): the FDR column is empty.</p>\n";
        }
        long found = 0;
        for (int[] copy : nulls.cells) {
            found += copy.length;
        }
        StringBuilder text = new StringBuilder(String.format(Locale.ROOT,
                "<p class=\"significance\"><b>Significance:</b> the same search, with the same"
                        + " parameters, on %d shuffled copies of the matrix (null: each gene's"
                        + " values permuted across the conditions; seed %d) found %.1f clusters"
                        + " per copy on average. A family's <b>FDR</b> is, among the clusters at"
                        + " least as large (genes × conditions) and at least as coherent as its"
                        + " representative, the mean number per shuffled copy over the number in"
                        + " the data (at most 1); an FDR of 0 means that no copy gave such a"
                        + " cluster (one in one copy would count 1/%d).", nulls.copies(),
                nulls.seed, found / (double) nulls.copies(), nulls.copies()));
        int stopped = nulls.stoppedCopies();
        if (stopped > 0) {
            text.append(String.format(Locale.ROOT, " <b>%d of the %d shuffled searches stopped at"
                    + " the store's limit of %,d clusters</b>: their counts, and so the FDRs, are"
                    + " lower bounds.", stopped, nulls.copies(), RegClusterResult.CLUSTER_LIMIT));
        }
        if (dataStopped) {
            text.append(" The search of the data stopped at the store's limit too: its counts are"
                    + " lower bounds, which makes the FDRs larger than they would be.");
        }
        return text.append("</p>\n").toString();
    }

    static String ranking(Analysis analysis) {
        return "<p class=\"ranking\">Families are numbered by " + analysis.ranking.description()
                + "; the table is sorted by " + (analysis.fdr == null ? "family number"
                : "FDR (lowest first), then family number") + ". Click a heading to sort by"
                + " another column.</p>\n";
    }

    static String fdr(Analysis analysis, int family) {
        return analysis.fdr == null ? "not computed"
                : String.format(Locale.ROOT, "%.3f", analysis.fdr[family]);
    }

    static String geneSearch() {
        return "<div class=\"gene-search\"><label>Find a gene in all families: <input"
                + " id=\"gene-search\" type=\"search\" placeholder=\"gene name\"></label>"
                + "<div id=\"gene-hits\"></div></div>\n";
    }

    static String conditionFilter() {
        return "<div class=\"condition-filter\"><label>chain must hold <select id=\"require\""
                + " multiple size=\"4\"></select></label> <label>chain must not hold <select"
                + " id=\"exclude\" multiple size=\"4\"></select></label></div>\n";
    }
}
