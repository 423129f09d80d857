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

    public RegCluster(int[] chain, int[] pMembers, int[] nMembers) {
        this.chain = chain.clone();
        this.pMembers = pMembers.clone();
        this.nMembers = nMembers.clone();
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

    /** Members and conditions together, the measure by which clusters are compared. */
    public int size() {
        return chain.length + pMembers.length + nMembers.length;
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

    @Override
    public String toString() {
        return Arrays.toString(chain) + " up " + Arrays.toString(pMembers) + " down "
                + Arrays.toString(nMembers);
    }
}
