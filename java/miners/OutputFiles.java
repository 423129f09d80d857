package miners;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** Readers of the miners' output files, for files of this run or of earlier ones. */
public final class OutputFiles {
    private OutputFiles() {
    }

    /**
     * Reads a rule file.
     *
     * @param ruleFile a rule file
     * @return its rule groups, all calls' blocks one after the other
     * @throws MalformedFileException when a line is not a rule file's; the message names it
     * @throws IOException when the file cannot be read
     */
    public static List<RuleGroup> readRuleGroups(Path ruleFile) throws IOException {
        return parseRuleGroups(
                lines(Files.readString(ruleFile, StandardCharsets.ISO_8859_1)), ruleFile, 1);
    }

    /**
     * Reads a status file.
     *
     * @param statusFile a "status.tmp"
     * @return its blocks, one per call
     * @throws MalformedFileException when a line is not a status file's; the message names it
     * @throws IOException when the file cannot be read
     */
    public static List<StatusBlock> readStatusBlocks(Path statusFile) throws IOException {
        return parseStatusBlocks(
                lines(Files.readString(statusFile, StandardCharsets.ISO_8859_1)), statusFile, 1);
    }

    /**
     * Reads a reg-cluster result file.
     *
     * @param resultFile a result file
     * @return its clusters, in the order they were found
     * @throws MalformedFileException when a line is not a result file's; the message names it
     * @throws IOException when the file cannot be read
     */
    public static List<RegCluster> readRegClusters(Path resultFile) throws IOException {
        List<String> lines = lines(Files.readString(resultFile, StandardCharsets.ISO_8859_1));
        if (lines.isEmpty() || !lines.get(0).startsWith("Conditions (No. p-members")) {
            throw new MalformedFileException(
                    resultFile, 1, "expected the header line of a result file");
        }
        List<RegCluster> clusters = new ArrayList<>();
        for (int i = 1; i < lines.size(); i++) {
            clusters.add(parseCluster(lines.get(i), resultFile, i + 1));
        }
        return clusters;
    }

    /** The lines of a text that ends each line with "\n". */
    static List<String> lines(String text) {
        List<String> lines = new ArrayList<>(Arrays.asList(text.split("\n", -1)));
        if (lines.get(lines.size() - 1).isEmpty()) {
            lines.remove(lines.size() - 1);
        }
        return lines;
    }

    // A rule group is a line with a colon (items : class confidence support) and, unless it is
    // the single rule of a run without search, the line of its rows, which has none.
    static List<RuleGroup> parseRuleGroups(List<String> lines, Path file, int firstLineNumber)
            throws MalformedFileException {
        List<RuleGroup> groups = new ArrayList<>();
        int i = 0;
        while (i < lines.size()) {
            int lineNumber = firstLineNumber + i;
            String head = lines.get(i++);
            int colon = head.indexOf(':');
            if (colon < 0) {
                throw new MalformedFileException(
                        file, lineNumber, "expected \"items : class confidence support\"");
            }
            int[] rows = new int[0];
            if (i < lines.size() && lines.get(i).indexOf(':') < 0) {
                rows = Tokens.integers(lines.get(i++), file, lineNumber + 1);
            }
            groups.add(ruleGroup(head, colon, rows, file, lineNumber));
        }
        return groups;
    }

    private static RuleGroup ruleGroup(String head, int colon, int[] rows, Path file,
            int lineNumber) throws MalformedFileException {
        int[] items = Tokens.integers(head.substring(0, colon), file, lineNumber);
        String[] values = head.substring(colon + 1).trim().split(" ");
        if (values.length != 3) {
            throw new MalformedFileException(
                    file, lineNumber, "expected class, confidence and support after \":\"");
        }
        if (!Tokens.isDecimal(values[1])) {
            throw new MalformedFileException(
                    file, lineNumber, "\"" + values[1] + "\" is not a confidence");
        }
        int classLabel = Tokens.integer(values[0], file, lineNumber);
        int support = Tokens.integer(values[2], file, lineNumber);
        return new RuleGroup(items, classLabel, Double.parseDouble(values[1]), support, rows);
    }

    // A block is its count line (a number) and the slot lines after it, each empty or ending
    // with a blank.
    static List<StatusBlock> parseStatusBlocks(List<String> lines, Path file, int firstLineNumber)
            throws MalformedFileException {
        List<StatusBlock> blocks = new ArrayList<>();
        int i = 0;
        while (i < lines.size()) {
            int count = Tokens.integer(lines.get(i), file, firstLineNumber + i);
            i++;
            List<int[]> slots = new ArrayList<>();
            while (i < lines.size() && (lines.get(i).isEmpty() || lines.get(i).endsWith(" "))) {
                slots.add(Tokens.integers(lines.get(i), file, firstLineNumber + i));
                i++;
            }
            blocks.add(new StatusBlock(count, slots.toArray(new int[0][])));
        }
        return blocks;
    }

    // "3 7 1 (3:1): 5 9 2 ; 4 ": the chain, the two counts, the p-members, the n-members.
    private static RegCluster parseCluster(String line, Path file, int lineNumber)
            throws MalformedFileException {
        int open = line.indexOf(" (");
        int close = line.indexOf("): ");
        int semicolon = line.indexOf(';', Math.max(close, 0));
        int colon = line.indexOf(':', Math.max(open, 0));
        if (open < 0 || close < open || semicolon < 0 || colon > close) {
            throw new MalformedFileException(
                    file, lineNumber, "expected \"chain (p:n): p-members ; n-members\"");
        }
        int[] chain = Tokens.integers(line.substring(0, open), file, lineNumber);
        int pCount = Tokens.integer(line.substring(open + 2, colon), file, lineNumber);
        int nCount = Tokens.integer(line.substring(colon + 1, close), file, lineNumber);
        int[] pMembers = Tokens.integers(line.substring(close + 3, semicolon), file, lineNumber);
        int[] nMembers = Tokens.integers(line.substring(semicolon + 1), file, lineNumber);
        if (pMembers.length != pCount || nMembers.length != nCount) {
            throw new MalformedFileException(
                    file, lineNumber, "member counts do not match the members");
        }
        return new RegCluster(chain, pMembers, nMembers);
    }
}
