package miners;

import static org.junit.Assert.assertEquals;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * Two JVMs mine in one working directory at once, each keeping every status block in the
 * folder's "status.tmp": every call succeeds with the result of a single call, nothing is
 * printed, and the shared status file holds every block whole.
 */
public class TwoProcessesTest {
    private static final int CALLS = 200;

    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private static final RuleGroupMiner RULES =
            RuleGroupMiner.forClass(1).support(3).topK(2).keepStatusFile(true);
    private static final RegClusterMiner CLUSTERS =
            RegClusterMiner.threshold(0.3).minGenes(2).minConditions(3).epsilon(0.5);

    /** The rule groups and the clusters of one call each, as text. */
    private static String results() throws IOException {
        return RULES.keepStatusFile(false).mine(TestFiles.fixture("quorant/seeding/data.txt"))
                       .ruleGroups()
                + "\n"
                + CLUSTERS.mine(TestFiles.fixture("belmise/cluster-found/data.txt")).clusters();
    }

    /**
     * One process: CALLS calls, half of each miner; prints how many results differ from the
     * single calls' in the file "expected".
     */
    public static void main(String[] args) throws IOException {
        String expected = Files.readString(Paths.get("expected"), StandardCharsets.UTF_8);
        int differing = 0;
        for (int call = 0; call < CALLS / 2; call++) {
            String results = RULES.mine(TestFiles.fixture("quorant/seeding/data.txt")).ruleGroups()
                    + "\n"
                    + CLUSTERS.mine(TestFiles.fixture("belmise/cluster-found/data.txt"))
                              .clusters();
            differing += results.equals(expected) ? 0 : 1;
        }
        System.out.println(CALLS + " calls, " + differing + " differing");
    }

    @Test(timeout = 300000)
    public void twoJvmsInOneFolder() throws Exception {
        Path shared = folder.getRoot().toPath();
        Files.writeString(shared.resolve("expected"), results(), StandardCharsets.UTF_8);
        Process[] processes = new Process[2];
        for (int p = 0; p < processes.length; p++) {
            processes[p] = new ProcessBuilder(
                    Paths.get(System.getProperty("java.home"), "bin", "java").toString(),
                    "-Dminers.test.fixtures=" + System.getProperty("miners.test.fixtures"),
                    "-Djava.library.path=" + System.getProperty("java.library.path"), "-cp",
                    System.getProperty("java.class.path"), TwoProcessesTest.class.getName())
                                   .directory(shared.toFile())
                                   .redirectOutput(shared.resolve("out" + p).toFile())
                                   .redirectError(shared.resolve("err" + p).toFile())
                                   .start();
        }
        for (int p = 0; p < processes.length; p++) {
            assertEquals(0, processes[p].waitFor());
            assertEquals(Collections.singletonList(CALLS + " calls, 0 differing"),
                    Files.readAllLines(shared.resolve("out" + p)));
            assertEquals("", Files.readString(shared.resolve("err" + p), StandardCharsets.UTF_8));
        }
        StatusBlock single = RULES.keepStatusFile(false)
                                     .mine(TestFiles.fixture("quorant/seeding/data.txt"))
                                     .status();
        List<StatusBlock> blocks = OutputFiles.readStatusBlocks(shared.resolve("status.tmp"));
        assertEquals(Collections.nCopies(CALLS, single), blocks);
    }
}
