import java.nio.file.Files;
import java.nio.file.Paths;

import classifiers.RCBTClassifier;
import clusterers.RegClusterer;

/**
 * COUNT calls of one library through its host class in this JVM, on one data set; prints the
 * resident memory (with its anonymous and file-backed parts, and the number of mappings)
 * after call 10, once the JVM and the library are warm, and after the last call. The
 * libraries' own output goes wherever standard output goes.
 *
 * <pre>
 * JvmRepeatedCalls COUNT quorant DATAFILE CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE
 * JvmRepeatedCalls COUNT belmise DATAFILE NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON
 * </pre>
 */
public class JvmRepeatedCalls {
    public static void main(String[] args) throws Exception {
        int count = Integer.parseInt(args[0]);
        Runnable call = args[1].equals("quorant") ? ruleCall(args) : clusterCall(args);
        String first = "";
        for (int done = 1; done <= count; done++) {
            call.run();
            if (done == 10) {
                first = memory();
            }
        }
        System.err.printf("%s %s, %d calls: after call 10 %s; after the last %s%n", args[1],
                Paths.get(args[2]).getFileName(), count, first, memory());
    }

    private static Runnable ruleCall(String[] a) {
        RCBTClassifier classifier = new RCBTClassifier();
        return () -> {
            classifier.constructTopKRules(a[2], i(a[3]), i(a[4]), i(a[5]), i(a[6]), i(a[7]),
                    i(a[8]), "rules.txt");
            delete("rules.txt");
            delete("status.tmp");
        };
    }

    private static Runnable clusterCall(String[] a) {
        RegClusterer clusterer = new RegClusterer();
        return () -> {
            clusterer.getRegCluster(a[2], i(a[3]), i(a[4]), Double.parseDouble(a[5]), i(a[6]),
                    i(a[7]), Double.parseDouble(a[8]), "clusters.txt");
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
