package miners.classify;

import java.io.Closeable;
import java.io.IOException;
import java.io.InputStream;
import java.nio.ByteBuffer;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CharsetDecoder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.function.Predicate;

/**
 * The lines of a UTF-8 text file, counted, so that a problem can name its file and line. A
 * line ends at a line feed, a carriage return, or both; a byte order mark opening the file is
 * dropped. The bytes of a line are decoded only when they are not all ASCII, which makes a
 * large table quick to read.
 */
final class NumberedLines implements Closeable {
    private static final int BUFFER_BYTES = 1 << 16;
    private static final String BYTE_ORDER_MARK = "\uFEFF";

    private final String name;
    private final InputStream in;
    private final CharsetDecoder decoder = StandardCharsets.UTF_8.newDecoder();
    private final byte[] buffer = new byte[BUFFER_BYTES];
    /** The bytes read and not yet handed out: buffer[start, end). */
    private int start;
    private int end;
    /** The line being gathered across buffer fills. */
    private byte[] line = new byte[BUFFER_BYTES];
    private int lineLength;
    /** The last line ended with a carriage return: a line feed right after belongs to it. */
    private boolean afterReturn;
    private int lineNumber;

    NumberedLines(Path file) throws IOException {
        this(file.toString(), Files.newInputStream(readable(file)));
    }

    /** The file, unless it is a folder, one this process may not read, or gzip-compressed. */
    static Path readable(Path file) throws IOException {
        if (Files.isDirectory(file)) {
            throw new IOException(file + ": a folder; expected a file");
        }
        if (Files.exists(file) && !Files.isReadable(file)) {
            throw new IOException(file + ": cannot open for reading (permission denied)");
        }
        if (Files.exists(file) && isGzip(file)) {
            throw new IOException(file + ": gzip-compressed; expected UTF-8 text, not compressed"
                    + " (decompress it first)");
        }
        return file;
    }

    private static boolean isGzip(Path file) throws IOException {
        try (InputStream bytes = Files.newInputStream(file)) {
            return bytes.read() == 0x1f && bytes.read() == 0x8b;
        }
    }

    /** The lines of UTF-8 bytes, named {@code name} in messages. */
    NumberedLines(String name, InputStream in) {
        this.name = name;
        this.in = in;
    }

    /** The next line that {@code skip} does not pass over, or null at the end of the file. */
    String next(Predicate<String> skip) throws IOException {
        String text;
        do {
            text = readLine();
            if (lineNumber == 0 && text != null && text.startsWith(BYTE_ORDER_MARK)) {
                text = text.substring(BYTE_ORDER_MARK.length());
            }
            lineNumber++;
            if (text == null) {
                return null;
            }
        } while (skip.test(text));
        return text;
    }

    private String readLine() throws IOException {
        lineLength = 0;
        boolean gathered = false;
        while (true) {
            if (start == end && !fill()) {
                return gathered ? decodeLine() : null;
            }
            if (afterReturn) {
                afterReturn = false;
                if (buffer[start] == '\n') {
                    start++;
                    continue;
                }
            }
            gathered = true;
            int stop = start;
            while (stop < end && buffer[stop] != '\n' && buffer[stop] != '\r') {
                stop++;
            }
            gather(stop);
            if (stop < end) {
                afterReturn = buffer[stop] == '\r';
                start = stop + 1;
                return decodeLine();
            }
            start = end;
        }
    }

    private boolean fill() throws IOException {
        int read = in.read(buffer);
        start = 0;
        end = Math.max(read, 0);
        return read > 0;
    }

    private void gather(int stop) {
        int length = stop - start;
        if (lineLength + length > line.length) {
            line = Arrays.copyOf(line, Math.max(2 * line.length, lineLength + length));
        }
        System.arraycopy(buffer, start, line, lineLength, length);
        lineLength += length;
    }

    private String decodeLine() throws IOException {
        for (int i = 0; i < lineLength; i++) {
            if (line[i] < 0) {
                try {
                    return decoder.decode(ByteBuffer.wrap(line, 0, lineLength)).toString();
                } catch (CharacterCodingException e) {
                    boolean utf16 = opensUtf16();
                    throw new IOException(name + ": " + (utf16 ? "UTF-16 text" : "not UTF-8 text")
                            + "; expected UTF-8 text, not compressed (convert it, for instance"
                            + " with iconv -f " + (utf16 ? "utf-16" : "latin1") + " -t utf-8)", e);
                }
            }
        }
        return new String(line, 0, lineLength, StandardCharsets.ISO_8859_1);
    }

    /** The line is the file's first and opens with a UTF-16 byte order mark. */
    private boolean opensUtf16() {
        return lineNumber == 0 && lineLength >= 2
                && (line[0] == (byte) 0xFF && line[1] == (byte) 0xFE
                    || line[0] == (byte) 0xFE && line[1] == (byte) 0xFF);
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
