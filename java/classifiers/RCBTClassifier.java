package classifiers;

/** Java host of the native rule group miner (library "quorant"). */
public class RCBTClassifier {
    static {
        System.loadLibrary("quorant");
    }

    /**
     * Mines, for every row of class classlabel, the kValue best covering rule groups;
     * appends them to ruleFile and a summary to "status.tmp" in the working directory.
     */
    public native void constructTopKRules(String datafile, int classlabel, int support,
            int pTrans, int nTrans, int numItems, int kValue, String ruleFile);

    /** Same arguments as the stand-alone driver quorant-run. */
    public static void main(String[] args) {
        if (args.length != 8) {
            System.err.println("usage: java classifiers.RCBTClassifier DATAFILE CLASSLABEL SUPPORT"
                    + " PTRANS NTRANS NUMITEMS KVALUE RULEFILE");
            System.exit(2);
        }
        new RCBTClassifier().constructTopKRules(args[0], Integer.parseInt(args[1]),
                Integer.parseInt(args[2]), Integer.parseInt(args[3]), Integer.parseInt(args[4]),
                Integer.parseInt(args[5]), Integer.parseInt(args[6]), args[7]);
    }
}
