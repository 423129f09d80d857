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
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.IntStream;

import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class RuleGroupMinerTest {
    private static final Path STATUS = Paths.get("status.tmp");

    @Rule public TemporaryFolder folder = new TemporaryFolder();

    @Before
    public void noStatusFile() throws IOException {
        Files.deleteIfExists(STATUS);
    }

    private static String text(Path path) throws IOException {
        return new String(Files.readAllBytes(path), StandardCharsets.US_ASCII);
    }

    // Sizes taken from the data give the same calls as the fixtures' hand-set ones, and with
    // a named rule file and the status block kept, both files hold the expected bytes.
    @Test
    public void fixturesGiveTheirExpectedFiles() throws IOException {
        for (String name : new String[] {"seeding", "empty-store", "single-rule"}) {
            Files.deleteIfExists(STATUS);
            Path rules = folder.newFolder(name).toPath().resolve("rules.txt");
            RuleGroupMiner miner = new RuleGroupMiner().ruleFile(rules).keepStatusFile(true);
            for (String call :
                    Files.readAllLines(TestFiles.fixture("quorant/" + name + "/calls"))) {
                String[] a = call.split(" ");
                miner.mine(TestFiles.fixture("quorant/" + name + "/" + a[0]),
                        Integer.parseInt(a[1]), Integer.parseInt(a[2]), Integer.parseInt(a[6]));
            }
            assertEquals(name, text(TestFiles.fixture("quorant/" + name + "/expected.rules.txt")),
                    text(rules));
            assertEquals(name, text(TestFiles.fixture("quorant/" + name + "/expected.status.tmp")),
                    text(STATUS));
        }
    }

    @Test
    public void aCallsRecords() throws IOException {
        RuleMiningResult result =
                new RuleGroupMiner().mine(TestFiles.fixture("quorant/seeding/data.txt"), 1, 3, 1);
        assertEquals(
                Arrays.asList(new RuleGroup(new int[] {5}, 1, 1.0, 3, new int[] {0}, new int[] {}),
                        new RuleGroup(new int[] {9}, 1, 0.6, 3, new int[] {1, 0}, new int[] {})),
                result.ruleGroups());
        assertEquals(new StatusBlock(2, new int[][] {{0, 1}}), result.status());
        assertFalse("status.tmp left behind", Files.exists(STATUS));
    }

    @Test
    public void rejectedCallsRaiseTheLibrarysMessage() throws IOException {
        Path data = TestFiles.fixture("quorant/seeding/data.txt");
        Files.write(STATUS, "earlier\n".getBytes(StandardCharsets.US_ASCII));
        Object[][] cases = {
                {Paths.get("/no/such/file"), 3, 1, "Error: /no/such/file: cannot open for reading"},
                {data, 3, 0, "Error: kValue: must be at least 1"},
        };
        for (Object[] c : cases) {
            try {
                new RuleGroupMiner().mine((Path) c[0], 1, (Integer) c[1], (Integer) c[2]);
                fail("no exception for " + c[3]);
            } catch (MiningException e) {
                assertEquals(c[3], e.getMessage());
            }
        }
        assertEquals("earlier\n", text(STATUS));
    }

    // The library appends to both files; each result holds only its own call's part.
    @Test
    public void runsNeverMix() throws IOException {
        Path seeding = TestFiles.fixture("quorant/seeding/data.txt");
        Path classes = TestFiles.fixture("quorant/empty-store/data.txt");
        Path rules = folder.getRoot().toPath().resolve("rules.txt");
        RuleGroupMiner appending = new RuleGroupMiner().ruleFile(rules).keepStatusFile(true);
        RuleMiningResult first = appending.mine(seeding, 1, 3, 1);
        RuleMiningResult second = appending.mine(classes, 1, 3, 2);
        assertEquals(first.ruleGroups(), new RuleGroupMiner().mine(seeding, 1, 3, 1).ruleGroups());
        assertEquals(second.ruleGroups(), new RuleGroupMiner().mine(classes, 1, 3, 2).ruleGroups());
        assertEquals(2, OutputFiles.readStatusBlocks(STATUS).size());
        assertEquals(3, OutputFiles.readRuleGroups(rules).size());
        new RuleGroupMiner().ruleFile(rules).freshRuleFile(true).mine(classes, 1, 3, 2);
        assertEquals(1, OutputFiles.readRuleGroups(rules).size());
    }

    @Test
    public void aTableGivesTheSameGroupsAsItsFile() throws IOException {
        Path colon = TestFiles.data("trans/colon.trans");
        RuleGroupMiner miner = new RuleGroupMiner();
        assertEquals(miner.mine(colon, 1, 36, 10).ruleGroups(),
                miner.mine(TransactionTable.read(colon), 1, 36, 10).ruleGroups());
    }

    // Each group's rows, with the positive rows holding every frequent item, are exactly the
    // target rows that hold its items; support and confidence follow from the data.
    @Test
    public void realDataGroupsAgreeWithTheData() throws IOException {
        for (int label : new int[] {0, 1}) {
            Path file = TestFiles.data("trans/colon.trans");
            TransactionTable table = TransactionTable.read(file);
            int support = label == 1 ? 32 : 17;
            RuleMiningResult result = new RuleGroupMiner().mine(file, label, support, 10);
            assertEquals(result.status().ruleGroupCount(), result.ruleGroups().size());
            assertTrue(result.ruleGroups().size() > 10);
            for (RuleGroup group : result.ruleGroups()) {
                checkAgainstData(group, table, label);
            }
        }
    }

    private static void checkAgainstData(RuleGroup group, TransactionTable table, int label) {
        List<Integer> holding = rowsHolding(table, group.items());
        List<Integer> positive =
                holding.stream().filter(r -> table.label(r) == label).collect(Collectors.toList());
        List<Integer> listed = new ArrayList<>();
        IntStream.of(group.rows()).forEach(listed::add);
        IntStream.of(group.rowsHoldingEveryFrequentItem())
                .filter(r -> table.label(r) == label)
                .forEach(listed::add);
        listed.sort(null);
        assertEquals(group.toString(), positive, listed);
        assertEquals(group.toString(), positive.size(), group.support());
        assertEquals(group.toString(), positive.size() / (double) holding.size(),
                group.confidence(), 5e-7);
    }

    private static List<Integer> rowsHolding(TransactionTable table, int[] items) {
        List<Integer> rows = new ArrayList<>();
        for (int row = 0; row < table.rowCount(); row++) {
            int[] held = table.items(row);
            Arrays.sort(held);
            if (IntStream.of(items).allMatch(item -> Arrays.binarySearch(held, item) >= 0)) {
                rows.add(row);
            }
        }
        return rows;
    }

    @Test
    public void contentTheMinerCannotTakeIsNamed() throws IOException {
        Path file = Files.write(
                folder.newFile().toPath(), "@data\n1 -4 1\n".getBytes(StandardCharsets.US_ASCII));
        try {
            new RuleGroupMiner().mine(file, 1, 1, 1);
            fail("mined a negative item");
        } catch (IOException e) {
            assertThat(e.getMessage(), containsString(file.toString()));
        }
    }
}
