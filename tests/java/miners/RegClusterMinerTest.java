package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.Semaphore;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import clusterers.RegClusterer;

public class RegClusterMinerTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private static final RegClusterMiner FIXTURE_MINER =
            RegClusterMiner.threshold(0.3).minGenes(2).minConditions(3).epsilon(0.5);
    private static final RegCluster FIXTURE_CLUSTER =
            new RegCluster(new int[] {0, 1, 2}, new int[] {0, 4}, new int[] {2});

    @Test
    public void fixtureClusterWithSizesFromTheFile() throws IOException {
        Path result = folder.getRoot().toPath().resolve("result.txt");
        RegClusterResult clusters = FIXTURE_MINER.resultFile(result).mine(
                TestFiles.fixture("belmise/cluster-found/data.txt"));
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), clusters.clusters());
        assertFalse(clusters.truncated());
        assertEquals(
                Files.readAllLines(TestFiles.fixture("belmise/cluster-found/expected.result.txt")),
                Files.readAllLines(result));
    }

    // The first call waits inside the library for a writer on a pipe (after the one copy its
    // check has read); the second, from another thread, must wait its turn rather than be
    // refused, and both get their clusters. The threads are daemons, so that a call stuck on
    // the pipe cannot keep the JVM alive.
    @Test(timeout = 60000)
    public void twoThreadsBothGetTheirClusters() throws Exception {
        Path pipe = folder.getRoot().toPath().resolve("pipe");
        assertEquals(0, new ProcessBuilder("mkfifo", pipe.toString()).start().waitFor());
        Path data = TestFiles.fixture("belmise/cluster-found/data.txt");
        ExecutorService threads = Executors.newCachedThreadPool(task -> {
            Thread thread = new Thread(task);
            thread.setDaemon(true);
            return thread;
        });
        // Every open of the pipe gets one copy, once a copy is allowed. A writer that opened
        // the pipe again at once could meet the open that is ending and hand it the start of
        // the next copy, so each copy waits for that open to close.
        Semaphore copies = new Semaphore(1);
        threads.submit(() -> {
            while (true) {
                copies.acquire();
                Files.write(pipe, Files.readAllBytes(data));
                Thread.sleep(300);
            }
        });
        Future<RegClusterResult> first = threads.submit(() -> FIXTURE_MINER.mine(pipe));
        while (new RegClusterer().getNumberOfClusters() != -1) {
            Thread.sleep(10);
        }
        Future<RegClusterResult> second = threads.submit(() -> FIXTURE_MINER.mine(data));
        Thread.sleep(200);
        assertTrue("the second call ended while the first ran", !second.isDone());
        copies.release(1000);
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), first.get().clusters());
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), second.get().clusters());
    }

    // Every p-member rises and every n-member falls at each step of its chain, clusters are
    // as large as asked, and a matrix object on one search thread gives the same clusters as
    // its file on the default threads.
    @Test
    public void realDataClustersRiseAndFall() throws IOException {
        Path file = TestFiles.data("matrix/yeast_cc.matrix");
        ExpressionMatrix matrix = ExpressionMatrix.read(file);
        RegClusterMiner miner =
                RegClusterMiner.threshold(0.2).minGenes(20).minConditions(4).epsilon(0.3);
        List<RegCluster> clusters = miner.mine(file).clusters();
        assertEquals(new RegClusterer().getNumberOfClusters(), clusters.size());
        assertTrue(clusters.size() > 100);
        for (RegCluster cluster : clusters) {
            assertTrue(cluster.conditions() >= 4);
            assertTrue(cluster.genes() >= 20);
            for (int gene : cluster.pMembers()) {
                checkMonotone(matrix, gene, cluster, 1);
            }
            for (int gene : cluster.nMembers()) {
                checkMonotone(matrix, gene, cluster, -1);
            }
        }
        assertEquals(clusters, miner.threads(1).mine(matrix).clusters());
    }

    private static void checkMonotone(
            ExpressionMatrix matrix, int gene, RegCluster cluster, int sign) {
        int[] chain = cluster.chain();
        for (int step = 1; step < chain.length; step++) {
            float change = matrix.value(gene, chain[step]) - matrix.value(gene, chain[step - 1]);
            assertTrue(
                    cluster + ": gene " + gene + " " + Arrays.toString(chain), sign * change > 0);
        }
    }

    // Three genes rising in step over 18 conditions: every subsequence of two conditions or
    // more is a cluster, far more than the limit.
    @Test
    public void theClusterLimitIsReported() throws IOException {
        float[][] values = new float[3][18];
        for (int gene = 0; gene < 3; gene++) {
            for (int condition = 0; condition < 18; condition++) {
                values[gene][condition] = condition * (gene + 1) + gene;
            }
        }
        ExpressionMatrix matrix = new ExpressionMatrix(values, Arrays.asList("a", "b", "c"),
                Collections.nCopies(18, "t"));
        RegClusterResult result = RegClusterMiner.threshold(0.01).minGenes(3).minConditions(2)
                .epsilon(1).mine(matrix);
        assertTrue(result.truncated());
        assertEquals(RegClusterResult.CLUSTER_LIMIT - 1, result.clusters().size());
        assertThat(result.log(), containsString("Maximal Cluster Number is Reached."));
        assertEquals("59999 clusters, cut at the limit", result.toString());
    }

    private Path file(String text) throws IOException {
        return Files.write(folder.newFile().toPath(), text.getBytes(StandardCharsets.US_ASCII));
    }

    @Test
    public void wrongInputIsRefusedWithItsReason() throws IOException {
        Path data = TestFiles.fixture("belmise/cluster-found/data.txt");
        RegClusterMiner threshold = RegClusterMiner.threshold(0.3);
        Object[][] cases = {
                {(WrongInputs.Call) () -> RegClusterMiner.threshold(0),
                        IllegalArgumentException.class, "threshold must lie in (0, 1]"},
                {(WrongInputs.Call) () -> RegClusterMiner.threshold(1.5),
                        IllegalArgumentException.class, "threshold must lie in (0, 1]"},
                {(WrongInputs.Call) () -> RegClusterMiner.threshold(Double.NaN),
                        IllegalArgumentException.class, "threshold must lie in (0, 1]"},
                {(WrongInputs.Call) () -> RegClusterMiner.threshold(1e-50),
                        IllegalArgumentException.class, "stay above 0 as a float: 1.0E-50"},
                {(WrongInputs.Call) () -> threshold.minGenes(0), IllegalArgumentException.class,
                        "minGenes must be at least 1: 0"},
                {(WrongInputs.Call) () -> threshold.minConditions(1),
                        IllegalArgumentException.class, "minConditions must be at least 2: 1"},
                {(WrongInputs.Call) () -> threshold.epsilon(-0.1), IllegalArgumentException.class,
                        "epsilon must be a finite number, 0 and up: -0.1"},
                {(WrongInputs.Call) () -> threshold.epsilon(1e300),
                        IllegalArgumentException.class, "epsilon must be a finite number"},
                {(WrongInputs.Call) () -> threshold.threads(0), IllegalArgumentException.class,
                        "threads must be at least 1: 0"},
                {(WrongInputs.Call) () -> threshold.minGenes(2).mine(data),
                        IllegalArgumentException.class, "must be given"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.minGenes(9).mine(data),
                        IllegalArgumentException.class,
                        "minGenes 9 and minConditions 3 must lie within the 5 genes and 3"
                                + " conditions"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.mine(file("@data\n\n")),
                        MalformedFileException.class, "no gene after the \"@data\" line"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.mine(file("@data\n1,2,3\n4,5\n6\n")),
                        MalformedFileException.class,
                        "line 3: 2 values; expected 3 as on the first gene's line"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.mine(file("@data\n1\t2\tx\n")),
                        MalformedFileException.class, "line 2: \"x\" is not a number"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.mine(file("@data\n1 NaN 2\n")),
                        MalformedFileException.class, "line 2: \"NaN\" is not a number"},
                {(WrongInputs.Call) ()
                                -> FIXTURE_MINER.mine(file("@data\n1, 4, 5, 1\n2, 3, 6, 0\n")),
                        MalformedFileException.class, "line 2: this line and those after it hold"
                                + " rising whole numbers and a smaller last one"},
                {(WrongInputs.Call) () -> FIXTURE_MINER.mine(file("@data\n1, 4, 5, 1\n2, 6, 0\n")),
                        MalformedFileException.class, "a transaction file, not an expression"},
        };
        WrongInputs.check(cases);
        WrongInputs.checkUnreadableFiles(FIXTURE_MINER::mine, folder);
    }
}
