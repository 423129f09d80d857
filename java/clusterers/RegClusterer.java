package clusterers;

import miners.NativeOutcome;

/** Java host of the native reg-cluster miner (library "belmise"). */
public class RegClusterer {
    static {
        miners.NativeLibraries.load("belmise");
    }

    private static final String USAGE = "usage: java clusterers.RegClusterer DATAFILE NUMGENES"
            + " NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON RESULTFILE";

    /**
     * Mines the reg-clusters of the matrix in datafile and writes them to resultfile.
     *
     * @param datafile      the matrix file
     * @param numGenes      the number of genes read
     * @param numConditions the number of conditions per gene
     * @param regthreshold  the regulation threshold, a share of each gene's range
     * @param MinGene       the least number of member genes
     * @param MinC          the least number of conditions in a chain
     * @param epsilon       the coherence tolerance of step ratios
     * @param resultfile    the result file, replaced
     */
    public native void getRegCluster(String datafile, int numGenes, int numConditions,
            double regthreshold, int MinGene, int MinC, double epsilon, String resultfile);

    /** @return the number of clusters of the most recent run, 0 before any run */
    public native int getNumberOfClusters();

    /**
     * Same arguments as the stand-alone driver belmise-run, and the same exit status: 2 with
     * the usage for bad arguments, 1 when the library rejected the call.
     *
     * @param args DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON RESULTFILE
     */
    public static void main(String[] args) {
        int numGenes = 0;
        int numConditions = 0;
        double regthreshold = 0;
        int minGene = 0;
        int minC = 0;
        double epsilon = 0;
        try {
            if (args.length != 8) {
                throw new NumberFormatException();
            }
            numGenes = Integer.parseInt(args[1]);
            numConditions = Integer.parseInt(args[2]);
            regthreshold = Double.parseDouble(args[3]);
            minGene = Integer.parseInt(args[4]);
            minC = Integer.parseInt(args[5]);
            epsilon = Double.parseDouble(args[6]);
        } catch (NumberFormatException e) {
            System.err.println(USAGE);
            System.exit(2);
        }
        new RegClusterer().getRegCluster(args[0], numGenes, numConditions, regthreshold, minGene,
                minC, epsilon, args[7]);
        if (NativeOutcome.regClusterError() != null) {
            System.exit(1);
        }
    }
}
