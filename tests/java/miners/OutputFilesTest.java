package miners;

import static org.hamcrest.CoreMatchers.containsString;
import static org.hamcrest.MatcherAssert.assertThat;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

public class OutputFilesTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private Path file(String text) throws IOException {
        return Files.write(folder.newFile().toPath(), text.getBytes(StandardCharsets.US_ASCII));
    }

    private static RuleGroup group(
            int[] items, int label, double confidence, int support, int[] rows) {
        return new RuleGroup(items, label, confidence, support, rows);
    }

    private static int[] ints(int... values) {
        return values;
    }

    @Test
    public void ruleGroupsWithTheirRows() throws IOException {
        Path rules = file("3 : 1 0.833333 5\n2 0 3 5 \n4 : 1 0.714286 5\n2 3 5 \n");
        assertEquals(Arrays.asList(group(ints(3), 1, 0.833333, 5, ints(2, 0, 3, 5)),
                             group(ints(4), 1, 0.714286, 5, ints(2, 3, 5))),
                OutputFiles.readRuleGroups(rules));
    }

    // The single rule of a run without search has no line of rows; a group may have an
    // empty one; both may have no items at all.
    @Test
    public void ruleLinesWithoutRowsOrItems() throws IOException {
        Path rules =
                file(": 1 0.400000 2\n1 2 : 1 1.000000 2\n: 1 0.000000 0\n\n5 : 0 1.000000 3\n");
        assertEquals(Arrays.asList(group(ints(), 1, 0.4, 2, ints()),
                             group(ints(1, 2), 1, 1.0, 2, ints()),
                             group(ints(), 1, 0.0, 0, ints()),
                             group(ints(5), 0, 1.0, 3, ints())),
                OutputFiles.readRuleGroups(rules));
    }

    @Test
    public void statusBlocksWithEmptySlotLines() throws IOException {
        List<StatusBlock> blocks = OutputFiles.readStatusBlocks(file("2\n0 1 \n\n0\n\n1\n0 \n"));
        assertEquals(Arrays.asList(new StatusBlock(2, new int[][] {{0, 1}, {}}),
                             new StatusBlock(0, new int[][] {{}}),
                             new StatusBlock(1, new int[][] {{0}})),
                blocks);
    }

    @Test
    public void clustersWithAndWithoutNMembers() throws IOException {
        Path result = file("Conditions (No. p-members: No. n-members): gene number for p-members ;"
                + " gene number for p-members\n3 7 1 (3:1): 5 9 2 ; 4 \n0 2 (2:0): 0 4 ; \n");
        assertEquals(Arrays.asList(new RegCluster(ints(3, 7, 1), ints(5, 9, 2), ints(4)),
                             new RegCluster(ints(0, 2), ints(0, 4), ints())),
                OutputFiles.readRegClusters(result));
        assertEquals(0,
                OutputFiles.readRegClusters(file("Conditions (No. p-members: No. n-members): x\n"))
                        .size());
    }

    // A whole number is an optional sign and ASCII digits within int; anything else, other
    // scripts' digits included, is named in the message. A line's numbers stand between any
    // blanks.
    @Test
    public void wholeNumbersAreSignedAsciiDigitsWithinInt() throws MalformedFileException {
        Path file = Paths.get("f.txt");
        assertEquals("[1, 2, 3, 4]",
                Arrays.toString(Tokens.integers(" 1 \t 2\f3\u000b\r4 ", file, 1)));
        assertEquals("[]", Arrays.toString(Tokens.integers(" \t", file, 1)));
        String[][] accepted = {{"0", "0"}, {"-5", "-5"}, {"+7", "7"}, {"007", "7"},
                {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"}};
        for (String[] c : accepted) {
            assertEquals(c[0], Integer.parseInt(c[1]), Tokens.integer(c[0], file, 3));
        }
        String[] refused = {"", "-", "+", "--1", "1.0", "1e3", " 1", "0x1", "2147483648",
                "-2147483649", "\uff12", "\u0661", "1\u0662"};
        for (String word : refused) {
            try {
                Tokens.integer(word, file, 3);
                fail("accepted \"" + word + "\"");
            } catch (MalformedFileException e) {
                assertEquals("f.txt: line 3: \"" + word + "\" is not a whole number",
                        e.getMessage());
            }
        }
    }

    @Test
    public void damagedFilesNameTheFileAndLine() throws IOException {
        String header = "Conditions (No. p-members: No. n-members): x\n";
        String[][] cases = {
                {"rules", "3 : 1 0.5 2\n2 x \n", "line 2: \"x\" is not a whole number"},
                {"rules", "3 : 1 0.5\n", "line 1: expected class, confidence and support"},
                {"rules", "4 9 17\n", "line 1: expected \"items : class confidence support\""},
                {"status", "2\n0 x \n", "line 2: \"x\" is not a whole number"},
                {"clusters", header + "3 7 1 (3:2): 5 9 2 ; 4 \n",
                        "line 2: member counts do not match"},
                {"clusters", header + "3 7 1 5 9 2\n", "line 2: expected \"chain (p:n)"},
                {"clusters", "3 7 1 (3:1): 5 9 2 ; 4 \n", "line 1: expected the header line"},
        };
        for (String[] c : cases) {
            Path path = file(c[1]);
            try {
                if (c[0].equals("rules")) {
                    OutputFiles.readRuleGroups(path);
                } else if (c[0].equals("status")) {
                    OutputFiles.readStatusBlocks(path);
                } else {
                    OutputFiles.readRegClusters(path);
                }
                fail("read a damaged " + c[0] + " file: " + c[1]);
            } catch (MalformedFileException e) {
                assertThat(e.getMessage(), containsString(path + ": " + c[2]));
            }
        }
    }
}
