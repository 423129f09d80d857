import java.nio.file.Files;
import java.nio.file.Paths;

import classifiers.RCBTClassifier;
import clusterers.RegClusterer;

/**
 * COUNT calls of each library through the host classes in this JVM, one of each in turn;
 * prints the resident memory (with its anonymous and file-backed parts, and the number of
 * mappings) after the hundredth call of each, once the JVM and the libraries are warm, and after
 * the last. The libraries' own output goes wherever standard output goes.
 *
 * <pre>
 * JvmRepeatedCalls COUNT TRANSACTIONS CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE
 *                  MATRIX NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON
 * </pre>
 */
public class JvmRepeatedCalls {
    public static void main(String[] args) throws Exception {
        int count = Integer.parseInt(args[0]);
        Runnable rules = ruleCall(java.util.Arrays.copyOfRange(args, 1, 8));
        Runnable clusters = clusterCall(java.util.Arrays.copyOfRange(args, 8, 15));
        String first = "";
        for (int done = 1; done <= count; done++) {
            rules.run();
            clusters.run();
            if (done == 100) {
                first = memory();
            }
        }
        System.err.printf("%d calls of each (%s, %s)%n  after call 100: %s%n  after the last: %s%n",
                count, Paths.get(args[1]).getFileName(), Paths.get(args[8]).getFileName(), first,
                memory());
    }

    private static Runnable ruleCall(String[] a) {
        RCBTClassifier classifier = new RCBTClassifier();
        return () -> {
            classifier.constructTopKRules(a[0], i(a[1]), i(a[2]), i(a[3]), i(a[4]), i(a[5]),
                    i(a[6]), "rules.txt");
            delete("rules.txt");
            delete("status.tmp");
        };
    }

    private static Runnable clusterCall(String[] a) {
        RegClusterer clusterer = new RegClusterer();
        return () -> {
            clusterer.getRegCluster(a[0], i(a[1]), i(a[2]), Double.parseDouble(a[3]), i(a[4]),
                    i(a[5]), Double.parseDouble(a[6]), "clusters.txt");
            delete("clusters.txt");
        };
    }

    private static int i(String text) {
        return Integer.parseInt(text);
    }

    private static void delete(String file) {
        try {
            Files.deleteIfExists(Paths.get(file));
        } catch (java.io.IOException e) {
            throw new java.io.UncheckedIOException(e);
        }
    }

    /** Resident memory, its anonymous and file-backed parts, and the process's mappings. */
    private static String memory() throws Exception {
        StringBuilder text = new StringBuilder();
        for (String line : Files.readAllLines(Paths.get("/proc/self/status"))) {
            if (line.startsWith("VmRSS:") || line.startsWith("RssAnon:")
                    || line.startsWith("RssFile:")) {
                text.append(line.replaceAll("\\s+", " ")).append(", ");
            }
        }
        return text.toString() + Files.readAllLines(Paths.get("/proc/self/maps")).size()
                + " mappings";
    }
}
