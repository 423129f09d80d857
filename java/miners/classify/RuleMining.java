package miners.classify;

import classifiers.RCBTClassifier;
import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.BitSet;
import java.util.List;
import miners.NativeOutcome;

/**
 * One call of the native rule group miner per class, on a transaction file written for it,
 * with a fresh rule file; what the call adds to "status.tmp" is read back and taken out
 * again, so that the caller's status file is left as it was.
 */
final class RuleMining {
    private static final Path STATUS = Paths.get("status.tmp");

    private RuleMining() {
    }

    /** Writes the rows (ascending item ids) with their class numbers as a transaction file. */
    static void writeTransactions(Path file, int[][] rowItems, int[] rowClass) throws IOException {
        StringBuilder text = new StringBuilder("% transactions of the training samples\n@data\n");
        for (int r = 0; r < rowItems.length; r++) {
            for (int item : rowItems[r]) {
                text.append(item).append(", ");
            }
            text.append(rowClass[r]).append('\n');
        }
        Files.write(file, text.toString().getBytes(StandardCharsets.US_ASCII));
    }

    /** The rule groups of one class, with their levels taken from the status block. */
    static List<RuleGroup> mine(Path transactions, int classIndex, int support, int pTrans,
            int nTrans, int numItems, int kValue, Path ruleFile) throws IOException {
        long statusLength = Files.exists(STATUS) ? Files.size(STATUS) : -1;
        Files.deleteIfExists(ruleFile);
        new RCBTClassifier().constructTopKRules(transactions.toString(), classIndex, support,
                pTrans, nTrans, numItems, kValue, ruleFile.toString());
        String error = NativeOutcome.ruleGroupsError();
        List<String> status = takeStatusBlock(statusLength);
        if (error != null) {
            throw new IOException("rule group mining of class " + classIndex + ": " + error);
        }
        int[] levels = levels(status, kValue);
        List<String> lines = Files.readAllLines(ruleFile, StandardCharsets.US_ASCII);
        List<RuleGroup> groups = new ArrayList<>();
        for (int g = 0; g < levels.length; g++) {
            groups.add(parseGroup(classIndex, lines.get(2 * g), lines.get(2 * g + 1), levels[g]));
        }
        return groups;
    }

    private static List<String> takeStatusBlock(long lengthBefore) throws IOException {
        if (!Files.exists(STATUS)) {
            return List.of();
        }
        List<String> block;
        try (RandomAccessFile file = new RandomAccessFile(STATUS.toFile(), "rw")) {
            long from = Math.max(lengthBefore, 0);
            byte[] added = new byte[(int) (file.length() - from)];
            file.seek(from);
            file.readFully(added);
            block = Arrays.asList(new String(added, StandardCharsets.US_ASCII).split("\n", -1));
            file.setLength(from);
        }
        if (lengthBefore < 0) {
            Files.delete(STATUS);
        }
        return block;
    }

    /** A group's level is one more than the best top-k slot it stands in. */
    private static int[] levels(List<String> status, int kValue) {
        int[] levels = new int[Integer.parseInt(status.get(0).trim())];
        for (int slot = kValue - 1; slot >= 0; slot--) {
            for (String group : status.get(1 + slot).trim().split(" +")) {
                if (!group.isEmpty()) {
                    levels[Integer.parseInt(group)] = slot + 1;
                }
            }
        }
        return levels;
    }

    /** Line A "items : class confidence support", line B the data rows holding the group. */
    private static RuleGroup parseGroup(int classIndex, String lineA, String lineB, int level) {
        String[] sides = lineA.split(":");
        int[] items = numbers(sides[0]);
        String[] values = sides[1].trim().split(" +");
        BitSet rows = new BitSet();
        for (int row : numbers(lineB)) {
            rows.set(row);
        }
        return new RuleGroup(classIndex, items, Double.parseDouble(values[1]),
                Integer.parseInt(values[2]), rows, level);
    }

    private static int[] numbers(String text) {
        String trimmed = text.trim();
        return trimmed.isEmpty() ? new int[0]
                : Arrays.stream(trimmed.split(" +")).mapToInt(Integer::parseInt).toArray();
    }
}
