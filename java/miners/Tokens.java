package miners;

import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;

/** Line and number helpers shared by the readers. */
final class Tokens {
    private static final Pattern SEPARATORS = Pattern.compile("[,\\s]+");
    private static final Pattern DECIMAL =
            Pattern.compile("[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");

    private Tokens() {
    }

    /**
     * The index of the first line after the input files' header, which ends with the first
     * line starting "@data".
     *
     * @throws MalformedFileException when the file is empty or has no such line
     */
    static int dataStart(List<String> lines, Path file) throws MalformedFileException {
        for (int i = 0; i < lines.size(); i++) {
            if (lines.get(i).startsWith("@data")) {
                return i + 1;
            }
        }
        throw new MalformedFileException(file, 0, lines.isEmpty()
                        ? "the file is empty; expected a header ending with a line starting"
                                + " \"@data\""
                        : "no line starts with \"@data\"; expected it at the end of the header");
    }

    /** The tokens of a line of an input file, which separates them by commas and blanks. */
    static String[] fields(String line) {
        return Arrays.stream(SEPARATORS.split(line))
                .filter(token -> !token.isEmpty())
                .toArray(String[] ::new);
    }

    /** The blank-separated numbers of an output line. */
    static int[] integers(String text, Path file, int lineNumber) throws MalformedFileException {
        String trimmed = text.trim();
        int[] numbers = new int[16];
        int count = 0;
        int start = 0;
        while (start < trimmed.length()) {
            int end = start;
            while (end < trimmed.length() && !isBlank(trimmed.charAt(end))) {
                end++;
            }
            if (count == numbers.length) {
                numbers = Arrays.copyOf(numbers, 2 * count);
            }
            numbers[count++] = integer(trimmed.substring(start, end), file, lineNumber);
            start = end;
            while (start < trimmed.length() && isBlank(trimmed.charAt(start))) {
                start++;
            }
        }
        return Arrays.copyOf(numbers, count);
    }

    // The blanks of a regular expression's \s: space, tab, the line ends, vertical tab, form feed.
    private static boolean isBlank(char c) {
        return c == ' ' || (c >= '\t' && c <= '\r');
    }

    static int integer(String word, Path file, int lineNumber) throws MalformedFileException {
        if (isWholeNumber(word)) {
            try {
                return Integer.parseInt(word);
            } catch (NumberFormatException e) {
                // out of range: reported below
            }
        }
        throw new MalformedFileException(
                file, lineNumber, "\"" + word + "\" is not a whole number");
    }

    /** A plain decimal number as the miners read one: no NaN, no infinity, no hex. */
    static boolean isDecimal(String word) {
        return DECIMAL.matcher(word).matches();
    }

    /**
     * An optional sign and ASCII digits, scanned by hand: the readers ask this of every number
     * of a file, where a regular expression's matcher per word cost a tenth of a large
     * report's time; Integer.parseInt alone would take other scripts' digits too.
     */
    static boolean isWholeNumber(String word) {
        int start = word.startsWith("-") || word.startsWith("+") ? 1 : 0;
        if (start == word.length()) {
            return false;
        }
        for (int i = start; i < word.length(); i++) {
            char c = word.charAt(i);
            if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    }
}
