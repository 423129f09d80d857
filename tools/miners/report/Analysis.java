package miners.report;

import java.util.Arrays;
import java.util.List;
import miners.ExpressionMatrix;
import miners.RegCluster;

/** The clusters of one result file with their scores and families: what a report shows. */
public final class Analysis {
    public final ExpressionMatrix matrix;
    public final List<RegCluster> clusters;
    public final Coherence.Score[] scores;
    public final Families families;
    public final Ranking ranking;
    /** The searches on shuffled copies; null when none were made. */
    public final ShuffledSearches nulls;
    /** Each family's empirical false discovery rate; null without shuffled searches. */
    public final double[] fdr;

    public Analysis(ExpressionMatrix matrix, List<RegCluster> clusters, Coherence coherence,
            Ranking ranking, double maxJaccard) {
        this(matrix, clusters, coherence, ranking, maxJaccard, null);
    }

    public Analysis(ExpressionMatrix matrix, List<RegCluster> clusters, Coherence coherence,
            Ranking ranking, double maxJaccard, ShuffledSearches nulls) {
        this.matrix = matrix;
        this.clusters = clusters;
        scores = coherence.scoreAll(clusters);
        families = new Families(clusters, ranking.order(clusters, scores), maxJaccard);
        this.ranking = ranking;
        this.nulls = nulls;
        fdr = nulls == null || nulls.copies() == 0 ? null : familyFdr();
    }

    private double[] familyFdr() {
        int[] cells = new int[clusters.size()];
        double[] coherence = new double[clusters.size()];
        for (int i = 0; i < cells.length; i++) {
            cells[i] = clusters.get(i).cells();
            coherence[i] = scores[i].coherence;
        }
        int[] queryCells = new int[families.count()];
        double[] queryCoherence = new double[families.count()];
        for (int family = 0; family < queryCells.length; family++) {
            int representative = families.members(family)[0];
            queryCells[family] = cells[representative];
            queryCoherence[family] = coherence[representative];
        }
        return EmpiricalFdr.of(cells, coherence, nulls, queryCells, queryCoherence);
    }

    /** Every cluster's place in the result file, family by family, each representative first. */
    public int[] familyOrder() {
        int[] order = new int[clusters.size()];
        int next = 0;
        for (int family = 0; family < families.count(); family++) {
            for (int number : families.members(family)) {
                order[next++] = number;
            }
        }
        return order;
    }

    /** The cluster's member genes: p-members, then n-members. */
    public static int[] members(RegCluster c) {
        int[] p = c.pMembers();
        int[] genes = Arrays.copyOf(p, c.genes());
        System.arraycopy(c.nMembers(), 0, genes, p.length, c.nMembers().length);
        return genes;
    }

    /** The names of the cluster's members, p-members first, one a line. */
    public String geneList(int cluster) {
        return geneList(members(clusters.get(cluster)));
    }

    /** The names of the genes, one a line. */
    public String geneList(int[] genes) {
        StringBuilder out = new StringBuilder();
        for (int gene : genes) {
            out.append(matrix.geneName(gene)).append('\n');
        }
        return out.toString();
    }
}
