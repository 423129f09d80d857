package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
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
    // a named rule file and the status block kept, both files hold the expected bytes. (The
    // fixture single-rule asks for more support than its class has rows, which the API
    // refuses.)
    @Test
    public void fixturesGiveTheirExpectedFiles() throws IOException {
        for (String name : new String[] {"seeding", "empty-store"}) {
            Files.deleteIfExists(STATUS);
            Path rules = folder.newFolder(name).toPath().resolve("rules.txt");
            for (String call :
                    Files.readAllLines(TestFiles.fixture("quorant/" + name + "/calls"))) {
                String[] a = call.split(" ");
                RuleGroupMiner.forClass(Integer.parseInt(a[1]))
                        .support(Integer.parseInt(a[2]))
                        .topK(Integer.parseInt(a[6]))
                        .ruleFile(rules)
                        .keepStatusFile(true)
                        .mine(TestFiles.fixture("quorant/" + name + "/" + a[0]));
            }
            assertEquals(name, text(TestFiles.fixture("quorant/" + name + "/expected.rules.txt")),
                    text(rules));
            assertEquals(name, text(TestFiles.fixture("quorant/" + name + "/expected.status.tmp")),
                    text(STATUS));
        }
    }

    @Test
    public void aCallsRecords() throws IOException {
        ByteArrayOutputStream echoed = new ByteArrayOutputStream();
        RuleMiningResult result = RuleGroupMiner.forClass(1).support(3).topK(1)
                .echoLog(new PrintStream(echoed, true, StandardCharsets.ISO_8859_1))
                .mine(TestFiles.fixture("quorant/seeding/data.txt"));
        assertThat(result.log(), containsString("#kValue: 1 \n"));
        assertThat(result.log(), containsString("\nRuntime: "));
        assertEquals(result.log(), echoed.toString(StandardCharsets.ISO_8859_1));
        assertEquals(Arrays.asList(new RuleGroup(new int[] {5}, 1, 1.0, 3, new int[] {0}),
                             new RuleGroup(new int[] {9}, 1, 0.6, 3, new int[] {1, 0})),
                result.ruleGroups());
        assertEquals(new StatusBlock(2, new int[][] {{0, 1}}), result.status());
        assertFalse("status.tmp left behind", Files.exists(STATUS));
    }

    // What the Java side cannot see, the library checks: a line of 200,000 characters.
    @Test
    public void rejectedCallsRaiseTheLibrarysMessage() throws IOException {
        Path data = folder.newFile().toPath();
        Files.write(data, ("@data\n" + "1, ".repeat(70000) + "1\n").getBytes(
                StandardCharsets.US_ASCII));
        Files.write(STATUS, "earlier\n".getBytes(StandardCharsets.US_ASCII));
        try {
            RuleGroupMiner.forClass(1).support(1).keepStatusFile(true).mine(data);
            fail("no exception for a long line");
        } catch (MiningException e) {
            assertEquals("Error: " + data + ": line 2 is longer than 199999 characters",
                    e.getMessage());
        }
        assertEquals("earlier\n", text(STATUS));
    }

    // The library appends to both files; each result holds only its own call's part.
    @Test
    public void runsNeverMix() throws IOException {
        Path seeding = TestFiles.fixture("quorant/seeding/data.txt");
        Path classes = TestFiles.fixture("quorant/empty-store/data.txt");
        Path rules = folder.getRoot().toPath().resolve("rules.txt");
        RuleGroupMiner k1 = RuleGroupMiner.forClass(1).support(3).topK(1);
        RuleGroupMiner k2 = k1.topK(2);
        RuleMiningResult first = k1.ruleFile(rules).keepStatusFile(true).mine(seeding);
        RuleMiningResult second = k2.ruleFile(rules).keepStatusFile(true).mine(classes);
        assertEquals(first.ruleGroups(), k1.mine(seeding).ruleGroups());
        assertEquals(second.ruleGroups(), k2.mine(classes).ruleGroups());
        assertEquals(2, OutputFiles.readStatusBlocks(STATUS).size());
        assertEquals(3, OutputFiles.readRuleGroups(rules).size());
        k2.ruleFile(rules).freshRuleFile(true).mine(classes);
        assertEquals(1, OutputFiles.readRuleGroups(rules).size());
    }

    @Test
    public void aTableGivesTheSameGroupsAsItsFile() throws IOException {
        Path colon = TestFiles.data("trans/colon.trans");
        RuleGroupMiner miner = RuleGroupMiner.forClass(1).support(36).topK(10);
        assertEquals(miner.mine(colon).ruleGroups(),
                miner.mine(TransactionTable.read(colon)).ruleGroups());
    }

    // Each group's rows hold its items, and among them are exactly the target rows that do;
    // support and confidence follow from the data.
    @Test
    public void realDataGroupsAgreeWithTheData() throws IOException {
        for (int label : new int[] {0, 1}) {
            Path file = TestFiles.data("trans/colon.trans");
            TransactionTable table = TransactionTable.read(file);
            int support = label == 1 ? 32 : 17;
            RuleMiningResult result =
                    RuleGroupMiner.forClass(label).support(support).topK(10).mine(file);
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
        List<Integer> listed = IntStream.of(group.rows()).boxed().collect(Collectors.toList());
        assertTrue(group.toString(), holding.containsAll(listed));
        List<Integer> listedPositive = listed.stream()
                                              .filter(r -> table.label(r) == label)
                                              .sorted()
                                              .collect(Collectors.toList());
        assertEquals(group.toString(), positive, listedPositive);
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

    private Path file(String text) throws IOException {
        return Files.write(folder.newFile().toPath(), text.getBytes(StandardCharsets.US_ASCII));
    }

    // Each wrong input raises its exception, naming the problem, before any native call:
    // status.tmp stays as it was.
    @Test
    public void wrongInputIsRefusedWithItsReason() throws IOException {
        Path seeding = TestFiles.fixture("quorant/seeding/data.txt");
        RuleGroupMiner class1 = RuleGroupMiner.forClass(1).support(3).keepStatusFile(true);
        Files.write(STATUS, "earlier\n".getBytes(StandardCharsets.US_ASCII));
        Object[][] cases = {
                {(WrongInputs.Call) () -> class1.support(0), IllegalArgumentException.class,
                        "support must be at least 1: 0"},
                {(WrongInputs.Call) () -> class1.support(-3), IllegalArgumentException.class,
                        "support must be at least 1: -3"},
                {(WrongInputs.Call) () -> class1.topK(0), IllegalArgumentException.class,
                        "k must lie in 1 .. 1000: 0"},
                {(WrongInputs.Call) () -> class1.topK(1001), IllegalArgumentException.class,
                        "k must lie in 1 .. 1000: 1001"},
                {(WrongInputs.Call) () -> class1.ruleFile(null), IllegalArgumentException.class,
                        "ruleFile must be given"},
                {(WrongInputs.Call) () -> class1.support(1000).mine(seeding),
                        IllegalArgumentException.class,
                        "support 1000 is outside 1 .. 9, the rows of class 1 in " + seeding},
                {(WrongInputs.Call) () -> RuleGroupMiner.forClass(1).mine(seeding),
                        IllegalArgumentException.class, "(none was given)"},
                {(WrongInputs.Call) () -> RuleGroupMiner.forClass(7).support(1).mine(seeding),
                        IllegalArgumentException.class,
                        "class 7 is not in " + seeding + "; its classes are 0, 1"},
                {(WrongInputs.Call) () -> class1.mine(file("@data\n")),
                        MalformedFileException.class,
                        "no row after the \"@data\" line"},
                {(WrongInputs.Call) () -> class1.mine(file("@data\n1 2 1\n161.00,110.00,139.00\n")),
                        MalformedFileException.class,
                        "line 3: \"161.00\" is not an item; expected item numbers"},
                {(WrongInputs.Call) () -> class1.mine(file("@data\n1 -4 1\n")),
                        MalformedFileException.class, "line 2: \"-4\" is not an item"},
                {(WrongInputs.Call) () -> class1.mine(file("@data\n1 1000000000 1\n")),
                        MalformedFileException.class,
                        "line 2: \"1000000000\" is not an item; expected item numbers"
                                + " (0 .. 9999999)"},
                {(WrongInputs.Call) () -> class1.mine(file("@data\n1 2 x\n")),
                        MalformedFileException.class, "line 2: \"x\" is not a whole number"},
        };
        WrongInputs.check(cases);
        WrongInputs.checkUnreadableFiles(class1::mine, folder);
        assertEquals("earlier\n", text(STATUS));
    }
}
