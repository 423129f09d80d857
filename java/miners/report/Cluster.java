package miners.report;

import java.util.Arrays;

/** One reg-cluster: its chain of conditions in order, p-members and n-members (gene numbers). */
public final class Cluster {
    private final int number;
    private final int[] chain;
    private final int[] pMembers;
    private final int[] nMembers;

    /** @param number the cluster's place in its result file, from 0 */
    public Cluster(int number, int[] chain, int[] pMembers, int[] nMembers) {
        this.number = number;
        this.chain = chain.clone();
        this.pMembers = pMembers.clone();
        this.nMembers = nMembers.clone();
    }

    public int number() {
        return number;
    }

    public int[] chain() {
        return chain.clone();
    }

    public int[] pMembers() {
        return pMembers.clone();
    }

    public int[] nMembers() {
        return nMembers.clone();
    }

    public int geneCount() {
        return pMembers.length + nMembers.length;
    }

    /** Genes × conditions: the number of matrix cells the cluster covers. */
    public int size() {
        return geneCount() * chain.length;
    }

    /** The member genes, ascending. */
    int[] sortedGenes() {
        int[] genes = new int[geneCount()];
        System.arraycopy(pMembers, 0, genes, 0, pMembers.length);
        System.arraycopy(nMembers, 0, genes, pMembers.length, nMembers.length);
        Arrays.sort(genes);
        return genes;
    }

    int[] sortedConditions() {
        int[] conditions = chain.clone();
        Arrays.sort(conditions);
        return conditions;
    }
}
