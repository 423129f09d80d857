package miners;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

import clusterers.RegClusterer;

public class RegClusterMinerTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private static final RegCluster FIXTURE_CLUSTER =
            new RegCluster(new int[] {0, 1, 2}, new int[] {0, 4}, new int[] {2});

    @Test
    public void fixtureClusterWithSizesFromTheFile() throws IOException {
        Path result = folder.getRoot().toPath().resolve("result.txt");
        List<RegCluster> clusters = new RegClusterMiner().resultFile(result).mine(
                TestFiles.fixture("belmise/cluster-found/data.txt"), 0.3, 2, 3, 0.5);
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), clusters);
        assertEquals(
                Files.readAllLines(TestFiles.fixture("belmise/cluster-found/expected.result.txt")),
                Files.readAllLines(result));
    }

    @Test
    public void rejectedCallsRaiseTheLibrarysMessage() throws IOException {
        Path data = TestFiles.fixture("belmise/cluster-found/data.txt");
        Object[][] cases = {
                {Paths.get("/no/such"), 0.3, "Error: /no/such: cannot open for reading"},
                {data, 0.0, "Error: regthreshold: must be greater than 0"},
        };
        for (Object[] c : cases) {
            try {
                new RegClusterMiner().mine((Path) c[0], (Double) c[1], 2, 3, 0.5);
                fail("no exception for " + c[2]);
            } catch (MiningException e) {
                assertEquals(c[2], e.getMessage());
            }
        }
    }

    // The first call waits inside the library for a writer on a pipe; the second, from
    // another thread, must wait its turn rather than be refused, and both get their clusters.
    // The threads are daemons, so that a call stuck on the pipe cannot keep the JVM alive.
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
        Future<List<RegCluster>> first =
                threads.submit(() -> new RegClusterMiner().mine(pipe, 5, 3, 0.3, 2, 3, 0.5));
        while (new RegClusterer().getNumberOfClusters() != -1) {
            Thread.sleep(10);
        }
        Future<List<RegCluster>> second =
                threads.submit(() -> new RegClusterMiner().mine(data, 0.3, 2, 3, 0.5));
        Thread.sleep(200);
        assertTrue("the second call ended while the first ran", !second.isDone());
        // The library may open its input more than once: serve every open with one copy. A
        // writer that opened the pipe again at once could meet the open that is ending and
        // hand it the start of the next copy, so each copy waits for that open to close.
        threads.submit(() -> {
            while (true) {
                Files.write(pipe, Files.readAllBytes(data));
                Thread.sleep(300);
            }
        });
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), first.get());
        assertEquals(Collections.singletonList(FIXTURE_CLUSTER), second.get());
    }

    // Every p-member rises and every n-member falls at each step of its chain, clusters are
    // as large as asked, and a matrix object gives the same clusters as its file.
    @Test
    public void realDataClustersRiseAndFall() throws IOException {
        Path file = TestFiles.data("matrix/yeast_cc.matrix");
        ExpressionMatrix matrix = ExpressionMatrix.read(file);
        List<RegCluster> clusters = new RegClusterMiner().mine(file, 0.2, 20, 4, 0.3);
        assertEquals(new RegClusterer().getNumberOfClusters(), clusters.size());
        assertTrue(clusters.size() > 100);
        for (RegCluster cluster : clusters) {
            assertTrue(cluster.chain().length >= 4);
            assertTrue(cluster.pMembers().length + cluster.nMembers().length >= 20);
            for (int gene : cluster.pMembers()) {
                checkMonotone(matrix, gene, cluster, 1);
            }
            for (int gene : cluster.nMembers()) {
                checkMonotone(matrix, gene, cluster, -1);
            }
        }
        assertEquals(clusters, new RegClusterMiner().mine(matrix, 0.2, 20, 4, 0.3));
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

    @Test
    public void raggedMatrixFileAsksForItsSizes() throws IOException {
        Path file = Files.write(folder.newFile().toPath(),
                "@data\n1,2,3\n4,5\n6\n".getBytes(StandardCharsets.US_ASCII));
        try {
            new RegClusterMiner().mine(file, 0.3, 2, 3, 0.5);
            fail("guessed the sizes of a ragged matrix");
        } catch (IllegalArgumentException e) {
            assertTrue(e.getMessage().contains("give numGenes and numConditions"));
        }
        // Given them, the genes 1 2 3 and 4 5 6 rise together.
        assertEquals(Collections.singletonList(
                             new RegCluster(new int[] {0, 1, 2}, new int[] {0, 1}, new int[0])),
                new RegClusterMiner().mine(file, 2, 3, 0.3, 2, 3, 0.5));
    }
}
