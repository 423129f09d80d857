package miners.report;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import miners.RegCluster;

/** A reg-cluster with its place in the result file, and the measures the report ranks by. */
public final class Cluster {
    private final int number;
    private final RegCluster cluster;

    /** @param number the cluster's place in its result file, from 0 */
    public Cluster(int number, RegCluster cluster) {
        this.number = number;
        this.cluster = cluster;
    }

    /** The clusters of a result file, numbered in file order. */
    public static List<Cluster> numbered(List<RegCluster> clusters) {
        List<Cluster> numbered = new ArrayList<>();
        for (RegCluster cluster : clusters) {
            numbered.add(new Cluster(numbered.size(), cluster));
        }
        return numbered;
    }

    public int number() {
        return number;
    }

    public int[] chain() {
        return cluster.chain();
    }

    public int[] pMembers() {
        return cluster.pMembers();
    }

    public int[] nMembers() {
        return cluster.nMembers();
    }

    public int geneCount() {
        return cluster.pMembers().length + cluster.nMembers().length;
    }

    /** Genes × conditions: the number of matrix cells the cluster covers. */
    public int size() {
        return geneCount() * cluster.chain().length;
    }

    /** The member genes, ascending. */
    int[] sortedGenes() {
        int[] genes = Arrays.copyOf(cluster.pMembers(), geneCount());
        System.arraycopy(cluster.nMembers(), 0, genes, cluster.pMembers().length,
                cluster.nMembers().length);
        Arrays.sort(genes);
        return genes;
    }

    int[] sortedConditions() {
        int[] conditions = cluster.chain();
        Arrays.sort(conditions);
        return conditions;
    }
}
