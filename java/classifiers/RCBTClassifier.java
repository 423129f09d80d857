package classifiers;

import miners.NativeOutcome;

/** Java host of the native rule group miner (library "quorant"). */
public class RCBTClassifier {
    static {
        miners.NativeLibraries.load("quorant");
    }

    private static final String USAGE = "usage: java classifiers.RCBTClassifier DATAFILE"
            + " CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE RULEFILE";

    /**
     * Mines, for every row of class classlabel, the kValue best covering rule groups;
     * appends them to ruleFile and a summary to "status.tmp" in the working directory.
     *
     * @param datafile   the transaction file
     * @param classlabel the target class
     * @param support    the minimum support, a number of target rows
     * @param pTrans     the number of rows of the target class
     * @param nTrans     the number of rows of the other classes
     * @param numItems   one more than the largest item
     * @param kValue     the number of rule groups kept per target row
     * @param ruleFile   the rule file appended to
     */
    public native void constructTopKRules(String datafile, int classlabel, int support,
            int pTrans, int nTrans, int numItems, int kValue, String ruleFile);

    /**
     * Same arguments as the stand-alone driver quorant-run, and the same exit status: 2 with
     * the usage for bad arguments, 1 when the library rejected the call.
     *
     * @param args DATAFILE CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE RULEFILE
     */
    public static void main(String[] args) {
        int[] numbers = new int[6];
        try {
            if (args.length != 8) {
                throw new NumberFormatException();
            }
            for (int i = 0; i < numbers.length; i++) {
                numbers[i] = Integer.parseInt(args[1 + i]);
            }
        } catch (NumberFormatException e) {
            System.err.println(USAGE);
            System.exit(2);
        }
        new RCBTClassifier().constructTopKRules(args[0], numbers[0], numbers[1], numbers[2],
                numbers[3], numbers[4], numbers[5], args[7]);
        if (NativeOutcome.ruleGroupsError() != null) {
            System.exit(1);
        }
    }
}
