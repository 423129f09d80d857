package miners;

import java.io.Closeable;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * A private folder for one native call: its status file, its log and, unless the caller
 * chose others, its output files. No other call, in this JVM or another, writes there, so
 * calls from several processes in one working directory never mix their files.
 */
final class CallFolder implements Closeable {
    private static final String LOG = "log.txt";

    private final Path folder;

    private CallFolder(Path folder) {
        this.folder = folder;
    }

    static CallFolder create() throws IOException {
        return new CallFolder(Files.createTempDirectory("miners-call"));
    }

    Path file(String name) {
        return folder.resolve(name);
    }

    /** The file the call writes its log to. */
    Path logFile() {
        return file(LOG);
    }

    /** The text of a file of the folder, empty when the call wrote none. */
    String text(String name) throws IOException {
        Path file = file(name);
        return Files.exists(file) ? Files.readString(file, StandardCharsets.ISO_8859_1) : "";
    }

    /** The log the call wrote, echoed to {@code echo} unless it is null. */
    String log(PrintStream echo) throws IOException {
        String log = text(LOG);
        if (echo != null) {
            echo.print(log);
            echo.flush();
        }
        return log;
    }

    @Override
    public void close() throws IOException {
        try (DirectoryStream<Path> files = Files.newDirectoryStream(folder)) {
            for (Path file : files) {
                Files.delete(file);
            }
        }
        Files.delete(folder);
    }

    /** The last line of a log: where a rejected call states why. */
    static String lastLine(String log) {
        String trimmed = log.endsWith("\n") ? log.substring(0, log.length() - 1) : log;
        return trimmed.substring(trimmed.lastIndexOf('\n') + 1);
    }

    /**
     * Appends text to a file shared with other processes, under an exclusive lock of the
     * whole file, so that blocks appended at once never interleave.
     */
    static void appendLocked(Path file, String text) throws IOException {
        try (FileChannel channel = FileChannel.open(file, StandardOpenOption.CREATE,
                StandardOpenOption.WRITE, StandardOpenOption.APPEND)) {
            FileLock lock = channel.lock();
            ByteBuffer bytes = ByteBuffer.wrap(text.getBytes(StandardCharsets.ISO_8859_1));
            while (bytes.hasRemaining()) {
                channel.write(bytes);
            }
            lock.release();
        }
    }
}
