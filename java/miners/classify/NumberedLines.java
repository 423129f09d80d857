package miners.classify;

import java.io.BufferedReader;
import java.io.Closeable;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Predicate;

/** The lines of a UTF-8 text file, counted, so that a problem can name its file and line. */
final class NumberedLines implements Closeable {
    private final Path file;
    private final BufferedReader in;
    private int lineNumber;

    NumberedLines(Path file) throws IOException {
        this.file = file;
        this.in = Files.newBufferedReader(file, StandardCharsets.UTF_8);
    }

    /** The next line that {@code skip} does not pass over, or null at the end of the file. */
    String next(Predicate<String> skip) throws IOException {
        String line;
        do {
            line = in.readLine();
            lineNumber++;
            if (line == null) {
                return null;
            }
        } while (skip.test(line));
        return line;
    }

    /** An error naming the file and the line last read. */
    IOException problem(String what) {
        return new IOException(file + ": line " + lineNumber + ": " + what);
    }

    @Override
    public void close() throws IOException {
        in.close();
    }
}
