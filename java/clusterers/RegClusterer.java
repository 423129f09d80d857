package clusterers;

/** Java host of the native reg-cluster miner (library "belmise"). */
public class RegClusterer {
    static {
        System.loadLibrary("belmise");
    }

    /** Mines the reg-clusters of the matrix in datafile and writes them to resultfile. */
    public native void getRegCluster(String datafile, int numGenes, int numConditions,
            double regthreshold, int MinGene, int MinC, double epsilon, String resultfile);

    /** Number of clusters of the most recent run, 0 before any run. */
    public native int getNumberOfClusters();

    /** Same arguments as the stand-alone driver belmise-run. */
    public static void main(String[] args) {
        if (args.length != 8) {
            System.err.println("usage: java clusterers.RegClusterer DATAFILE NUMGENES NUMCONDITIONS"
                    + " REGTHRESHOLD MINGENE MINC EPSILON RESULTFILE");
            System.exit(2);
        }
        new RegClusterer().getRegCluster(args[0], Integer.parseInt(args[1]),
                Integer.parseInt(args[2]), Double.parseDouble(args[3]), Integer.parseInt(args[4]),
                Integer.parseInt(args[5]), Double.parseDouble(args[6]), args[7]);
    }
}
