package miners;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicLong;
import java.util.concurrent.atomic.AtomicReference;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

// Long real searches stopped by an interrupt of the calling thread and by a time limit: the
// call throws promptly, leaves the caller's earlier file as it was and no thread behind; and
// a call's progress reaches its total.
public class CancellationTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private static final String EARLIER = "from an earlier run\n";

    @Test(timeout = 120000)
    public void interruptStopsALongSearchPromptly() throws Exception {
        Path matrix = TestFiles.data("matrix/all.matrix");
        Path result = earlierFile("result.txt");
        CountDownLatch begun = new CountDownLatch(1);
        RegClusterMiner miner = RegClusterMiner.threshold(0.1).minGenes(50).minConditions(6)
                .epsilon(0.1).resultFile(result)
                .progress((done, total, found) -> begun.countDown());
        AtomicReference<Throwable> thrown = new AtomicReference<>();
        AtomicLong thrownAt = new AtomicLong();
        AtomicReference<Boolean> stillInterrupted = new AtomicReference<>();
        Thread caller = new Thread(() -> {
            try {
                miner.mine(matrix);
            } catch (Throwable t) {
                thrownAt.set(System.nanoTime());
                thrown.set(t);
                stillInterrupted.set(Thread.currentThread().isInterrupted());
            }
        });
        caller.start();
        begun.await();
        long interruptedAt = System.nanoTime();
        caller.interrupt();
        caller.join();

        assertTrue(String.valueOf(thrown.get()), thrown.get() instanceof MiningCancelledException);
        assertFalse(((MiningCancelledException) thrown.get()).timedOut());
        assertTrue(stillInterrupted.get());
        assertPrompt(thrownAt.get() - interruptedAt);
        assertLeftAsItWas(result);
    }

    @Test(timeout = 120000)
    public void timeLimitStopsALongSearch() throws Exception {
        Path data = TestFiles.data("trans/lung.trans");
        Path rules = earlierFile("rules.txt");
        RuleGroupMiner miner = RuleGroupMiner.forClass(0).support(20).topK(1000)
                .ruleFile(rules).timeout(Duration.ofSeconds(1));
        long start = System.nanoTime();
        try {
            miner.mine(data);
            fail("a search of far more than a second completed within its limit");
        } catch (MiningCancelledException expected) {
            assertTrue(expected.timedOut());
        }
        // Reading the table and the library's input before the search takes a few seconds.
        assertTrue(System.nanoTime() - start < Duration.ofSeconds(20).toNanos());
        assertLeftAsItWas(rules);
        assertFalse(Thread.currentThread().isInterrupted());
    }

    @Test
    public void progressReachesTheTotal() throws IOException {
        long[] last = new long[3];
        RegClusterResult clusters = RegClusterMiner.threshold(0.3).minGenes(2).minConditions(3)
                .epsilon(0.5).progress((done, total, found) -> {
                    last[0] = done;
                    last[1] = total;
                    last[2] = found;
                }).mine(TestFiles.fixture("belmise/cluster-found/data.txt"));
        assertTrue(last[1] > 0);
        assertEquals(last[1], last[0]);
        assertEquals(clusters.clusters().size(), last[2]);
        assertNoWatchLeft();
    }

    @Test
    public void listenerThatThrowsStopsTheCallWithItsException() throws IOException {
        IllegalStateException mine = new IllegalStateException("listener gave up");
        try {
            RuleGroupMiner.forClass(0).support(20).topK(1000)
                    .progress((done, total, found) -> {
                        throw mine;
                    })
                    .mine(TestFiles.data("trans/lung.trans"));
            fail("the listener's exception was lost");
        } catch (IllegalStateException thrown) {
            assertTrue(thrown == mine);
        }
        assertNoWatchLeft();
    }

    private Path earlierFile(String name) throws IOException {
        Path file = folder.getRoot().toPath().resolve(name);
        Files.write(file, EARLIER.getBytes(StandardCharsets.US_ASCII));
        return file;
    }

    private void assertLeftAsItWas(Path file) throws Exception {
        assertEquals(EARLIER, new String(Files.readAllBytes(file), StandardCharsets.US_ASCII));
        try (var files = Files.list(folder.getRoot().toPath())) {
            assertEquals(1, files.count());
        }
        assertNoWatchLeft();
    }

    // Within about a second of the request; two allow for a shared machine.
    private static void assertPrompt(long nanos) {
        assertTrue("took " + nanos / 1e9 + " s", nanos < Duration.ofSeconds(2).toNanos());
    }

    private static void assertNoWatchLeft() {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            assertFalse(thread.getName().startsWith("miners call watch") && thread.isAlive());
        }
    }
}
