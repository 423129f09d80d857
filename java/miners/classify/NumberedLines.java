package miners.classify;

import java.io.BufferedReader;
import java.io.Closeable;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Predicate;

/** The lines of a UTF-8 text file, counted, so that a problem can name its file and line. */
final class NumberedLines implements Closeable {
    private final String name;
    private final BufferedReader in;
    private int lineNumber;

    /** Characters read ahead: a stream decoder with a large buffer reads a large table faster. */
    private static final int BUFFER_CHARS = 1 << 16;

    NumberedLines(Path file) throws IOException {
        this(file.toString(), new BufferedReader(new InputStreamReader(Files.newInputStream(file),
                StandardCharsets.UTF_8.newDecoder()), BUFFER_CHARS));
        if (isGzip(file)) {
            in.close();
            throw new IOException(file + ": gzip-compressed; expected UTF-8 text, not compressed"
                    + " (decompress it first)");
        }
    }

    private static boolean isGzip(Path file) throws IOException {
        try (InputStream bytes = Files.newInputStream(file)) {
            return bytes.read() == 0x1f && bytes.read() == 0x8b;
        }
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
            try {
                line = in.readLine();
            } catch (CharacterCodingException e) {
                // The reader decodes ahead of the line it hands out: no line number here.
                throw new IOException(name + ": not UTF-8 text; expected UTF-8 text, not compressed (convert it,"
                        + " for instance with iconv -f latin1 -t utf-8)", e);
            }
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
