package miners;

import java.util.Arrays;

/**
 * A reg-cluster as the result file gives it: its chain of conditions in chain order, the
 * genes rising along it (p-members) and the genes falling in mirror image (n-members).
 * Genes and conditions are 0-based numbers.
 */
public final class RegCluster {
    private final int[] chain;
    private final int[] pMembers;
    private final int[] nMembers;

    /**
     * @param chain    the conditions in chain order
     * @param pMembers the genes rising along the chain
     * @param nMembers the genes falling along it
     */
    public RegCluster(int[] chain, int[] pMembers, int[] nMembers) {
        this.chain = chain.clone();
        this.pMembers = pMembers.clone();
        this.nMembers = nMembers.clone();
    }

    /** @return the conditions in chain order */
    public int[] chain() {
        return chain.clone();
    }

    /** @return the genes rising along the chain, in the result file's order */
    public int[] pMembers() {
        return pMembers.clone();
    }

    /** @return the genes falling along the chain, in the result file's order */
    public int[] nMembers() {
        return nMembers.clone();
    }

    /** @return the number of member genes, rising and falling */
    public int genes() {
        return pMembers.length + nMembers.length;
    }

    /** @return the number of conditions in the chain */
    public int conditions() {
        return chain.length;
    }

    /** @return genes × conditions: the number of matrix cells the cluster covers */
    public int cells() {
        return genes() * conditions();
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof RegCluster)) {
            return false;
        }
        RegCluster cluster = (RegCluster) other;
        return Arrays.equals(chain, cluster.chain) && Arrays.equals(pMembers, cluster.pMembers)
                && Arrays.equals(nMembers, cluster.nMembers);
    }

    @Override
    public int hashCode() {
        return Arrays.hashCode(chain) * 31 + Arrays.hashCode(pMembers);
    }

    /**
     * @return the sizes and members, for instance
     *     {@code 3 genes x 3 conditions: chain [3, 7, 1], rising [5, 9], falling [4]}
     */
    @Override
    public String toString() {
        return genes() + " genes x " + conditions() + " conditions: chain " + Arrays.toString(chain)
                + ", rising " + Arrays.toString(pMembers) + ", falling "
                + Arrays.toString(nMembers);
    }
}
