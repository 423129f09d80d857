import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

import miners.RegClusterMiner;
import miners.RuleGroupMiner;

/**
 * COUNT calls of each library through the companion API in one JVM, alternating, then the
 * same calls from two threads at once; prints the resident memory and the Java heap in use
 * after call 10, a tenth, half and all of the calls, and the wall time of each phase.
 */
public class ApiCalls {
    public static void main(String[] args) throws Exception {
        int count = Integer.parseInt(args[0]);
        Path colon = Paths.get(args[1], "trans/colon.trans");
        Path yeast = Paths.get(args[1], "matrix/yeast_cc.matrix");
        RuleGroupMiner ruleMiner = RuleGroupMiner.forClass(1).support(36).topK(10);
        RegClusterMiner clusterMiner =
                RegClusterMiner.threshold(0.2).minGenes(20).minConditions(4).epsilon(0.3);
        Callable<Integer> rules = () -> ruleMiner.mine(colon).ruleGroups().size();
        Callable<Integer> clusters = () -> clusterMiner.mine(yeast).clusters().size();
        long start = System.nanoTime();
        for (int call = 1; call <= count; call++) {
            check(rules.call(), clusters.call());
            if (call == 10 || call == count / 10 || call == count / 2 || call == count) {
                report("one thread, after " + call + " calls of each", start);
            }
        }
        start = System.nanoTime();
        ExecutorService threads = Executors.newFixedThreadPool(2);
        List<Future<Integer>> results = new ArrayList<>();
        for (int call = 0; call < count; call++) {
            results.add(threads.submit(rules));
            results.add(threads.submit(clusters));
        }
        for (int call = 0; call < count; call++) {
            check(results.get(2 * call).get(), results.get(2 * call + 1).get());
        }
        threads.shutdown();
        report("two threads, after " + count + " more calls of each", start);
    }

    private static int expectedRules = -1;
    private static int expectedClusters = -1;

    private static void check(int ruleGroups, int clusterCount) {
        if (expectedRules < 0) {
            expectedRules = ruleGroups;
            expectedClusters = clusterCount;
        }
        if (ruleGroups != expectedRules || clusterCount != expectedClusters) {
            throw new IllegalStateException("results changed between calls");
        }
    }

    private static void report(String when, long start) throws Exception {
        System.gc();
        Runtime runtime = Runtime.getRuntime();
        long heapKb = (runtime.totalMemory() - runtime.freeMemory()) / 1024;
        String rss = Files.readAllLines(Paths.get("/proc/self/status"))
                             .stream()
                             .filter(line -> line.startsWith("VmRSS:"))
                             .findFirst()
                             .orElse("VmRSS: ?")
                             .substring(6)
                             .trim();
        System.err.printf("%-44s resident %9s, heap %6d kB in use of %6d kB, %6.1f s%n", when, rss,
                heapKb, runtime.totalMemory() / 1024, (System.nanoTime() - start) / 1e9);
    }
}
