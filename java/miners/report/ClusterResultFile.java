package miners.report;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Reads the reg-cluster result file: a header line, then per cluster
 * {@code chain (P:N): p-members ; n-members}.
 */
final class ClusterResultFile {
    private static final Pattern LINE =
            Pattern.compile("\\s*([\\d ]+?)\\s*\\((\\d+):(\\d+)\\):([\\d ]*);([\\d ]*)");

    private ClusterResultFile() {
    }

    static List<Cluster> read(Path file) throws IOException {
        List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
        if (lines.isEmpty()) {
            throw new IOException(file + ": empty, expected a header line");
        }
        List<Cluster> clusters = new ArrayList<>();
        for (int i = 1; i < lines.size(); i++) {
            if (!lines.get(i).isBlank()) {
                clusters.add(parse(file, i + 1, lines.get(i), clusters.size()));
            }
        }
        return clusters;
    }

    private static Cluster parse(Path file, int lineNumber, String line, int number)
            throws IOException {
        Matcher match = LINE.matcher(line);
        if (!match.matches()) {
            throw new IOException(file + ": line " + lineNumber
                    + ": expected 'conditions (P:N): p-members ; n-members'");
        }
        int[] pMembers = numbers(match.group(4));
        int[] nMembers = numbers(match.group(5));
        if (pMembers.length != Integer.parseInt(match.group(2))
                || nMembers.length != Integer.parseInt(match.group(3))) {
            throw new IOException(file + ": line " + lineNumber
                    + ": member counts differ from those in parentheses");
        }
        return new Cluster(number, numbers(match.group(1)), pMembers, nMembers);
    }

    private static int[] numbers(String text) {
        String trimmed = text.trim();
        return trimmed.isEmpty() ? new int[0]
                : Arrays.stream(trimmed.split(" +")).mapToInt(Integer::parseInt).toArray();
    }
}
