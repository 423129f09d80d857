package miners;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;

/** Line and number helpers shared by the readers. */
final class Tokens {
    private static final Pattern SEPARATORS = Pattern.compile("[,\\s]+");
    private static final Pattern BLANKS = Pattern.compile("\\s+");

    private Tokens() {
    }

    /**
     * The index of the first line after the input files' header, which ends with the first
     * line starting "@data"; without one, the whole file is header.
     */
    static int dataStart(List<String> lines) {
        for (int i = 0; i < lines.size(); i++) {
            if (lines.get(i).startsWith("@data")) {
                return i + 1;
            }
        }
        return lines.size();
    }

    /** The tokens of a line of an input file, which separates them by commas and blanks. */
    static String[] fields(String line) {
        return Arrays.stream(SEPARATORS.split(line))
                .filter(token -> !token.isEmpty())
                .toArray(String[] ::new);
    }

    /** The blank-separated numbers of an output line. */
    static int[] integers(String text, Path file, int lineNumber) throws IOException {
        String trimmed = text.trim();
        if (trimmed.isEmpty()) {
            return new int[0];
        }
        String[] words = BLANKS.split(trimmed);
        int[] numbers = new int[words.length];
        for (int i = 0; i < words.length; i++) {
            numbers[i] = integer(words[i], file, lineNumber);
        }
        return numbers;
    }

    static int integer(String word, Path file, int lineNumber) throws IOException {
        try {
            return Integer.parseInt(word);
        } catch (NumberFormatException e) {
            throw malformed(file, lineNumber, "\"" + word + "\" is not a whole number");
        }
    }

    /**
     * An item or label the way the rule miner reads it: leading digits with an optional
     * sign, anything else counting as 0 (no item).
     */
    static int leadingInteger(String token) {
        int end = 0;
        if (end < token.length() && (token.charAt(end) == '-' || token.charAt(end) == '+')) {
            end++;
        }
        int digitsStart = end;
        while (end < token.length() && Character.isDigit(token.charAt(end))) {
            end++;
        }
        if (end == digitsStart) {
            return 0;
        }
        try {
            return Integer.parseInt(token.substring(0, end));
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    static IOException malformed(Path file, int lineNumber, String problem) {
        return new IOException(file + ": line " + lineNumber + ": " + problem);
    }
}
