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
    private final String name;
    private final BufferedReader in;
    private int lineNumber;

    NumberedLines(Path file) throws IOException {
        this(file.toString(), Files.newBufferedReader(file, StandardCharsets.UTF_8));
    }

    /** The lines of a text already read, named {@code name} in messages. */
    NumberedLines(String name, BufferedReader in) {
        this.name = name;
        this.in = in;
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
        return new IOException(name + ": line " + lineNumber + ": " + what);
    }

    @Override
    public void close() throws IOException {
        in.close();
    }
}
