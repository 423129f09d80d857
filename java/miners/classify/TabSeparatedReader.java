package miners.classify;

import java.io.Closeable;
import java.io.IOException;
import java.nio.file.Path;

/**
 * Reads a tab-separated file with a header line, row by row: empty lines are skipped, a
 * carriage return before a line end is dropped, and every row must have as many fields as
 * the header.
 */
final class TabSeparatedReader implements Closeable {
    private final NumberedLines lines;
    private final String[] header;

    TabSeparatedReader(Path file) throws IOException {
        this.lines = new NumberedLines(file);
        String first = lines.next(line -> false);
        if (first == null) {
            lines.close();
            throw new IOException(file + ": empty file, expected a header line");
        }
        this.header = fields(first);
    }

    String[] header() {
        return header.clone();
    }

    /** The fields of the next non-empty line, or null at the end of the file. */
    String[] next() throws IOException {
        String line = nextLine();
        return line == null ? null : line.split("\t", -1);
    }

    /**
     * The next non-empty line without its carriage return, its fields counted but not split,
     * or null at the end of the file.
     */
    String nextLine() throws IOException {
        String line = lines.next(text -> text.isEmpty() || text.equals("\r"));
        if (line == null) {
            return null;
        }
        if (line.endsWith("\r")) {
            line = line.substring(0, line.length() - 1);
        }
        int count = fieldCount(line);
        if (count != header.length) {
            throw problem(count + " fields, the header has " + header.length
                    + (count == header.length + 1 ? " (the header seems to lack a name"
                        + " for the first column, as R's write.table writes it: add one, for"
                        + " instance 'probe')" : ""));
        }
        return line;
    }

    /** An error naming the file and the line last read. */
    IOException problem(String what) {
        return lines.problem(what);
    }

    private static String[] fields(String line) {
        int end = line.endsWith("\r") ? line.length() - 1 : line.length();
        return line.substring(0, end).split("\t", -1);
    }

    private static int fieldCount(String line) {
        int count = 1;
        for (int tab = line.indexOf('\t'); tab >= 0; tab = line.indexOf('\t', tab + 1)) {
            count++;
        }
        return count;
    }

    @Override
    public void close() throws IOException {
        lines.close();
    }
}
