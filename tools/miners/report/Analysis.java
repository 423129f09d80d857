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

    public Analysis(ExpressionMatrix matrix, List<RegCluster> clusters, Coherence coherence,
            Ranking ranking, double maxJaccard) {
        this.matrix = matrix;
        this.clusters = clusters;
        scores = coherence.scoreAll(clusters);
        families = new Families(clusters, ranking.order(clusters, scores), maxJaccard);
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
        StringBuilder out = new StringBuilder();
        for (int gene : members(clusters.get(cluster))) {
            out.append(matrix.geneName(gene)).append('\n');
        }
        return out.toString();
    }
}
