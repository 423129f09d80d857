package miners;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.locks.ReentrantLock;

/**
 * How a miner's calls reach its library, the part both miners share: where a call's output
 * file goes, where its log is echoed, and the order of calls. An immutable value; each option
 * method returns a new one that keeps its library's lock.
 */
final class CallSetup {
    /** A call of the library, given its private folder and the output file to write. */
    interface LibraryCall<R> {
        R run(CallFolder folder, Path output) throws IOException;
    }

    /** A library and what every miner's calls of it share. */
    private static final class Library {
        private final String name;
        // The library keeps one run state: a call that overlapped another would be refused,
        // so calls of one library in this JVM wait their turn. Calls of other processes have
        // run states of their own and files apart (CallFolder).
        private final ReentrantLock calls = new ReentrantLock(true);
        // The output file's name in the call's folder, where the caller chose no file.
        private final String outputName;

        Library(String name, String outputName) {
            this.name = name;
            this.outputName = outputName;
        }
    }

    private final Library library;
    private final Path outputFile;
    private final boolean freshOutput;
    private final PrintStream echo;

    private CallSetup(Library library, Path outputFile, boolean freshOutput, PrintStream echo) {
        this.library = library;
        this.outputFile = outputFile;
        this.freshOutput = freshOutput;
        this.echo = echo;
    }

    /**
     * The setup of a library's calls: output in a file named outputName in the call's folder,
     * removed with it, and no echo.
     */
    static CallSetup of(String library, String outputName) {
        return new CallSetup(new Library(library, outputName), null, false, null);
    }

    /** Output in the caller's file, kept after the call. */
    CallSetup outputFile(Path file) {
        return new CallSetup(library, file, freshOutput, echo);
    }

    /** Whether the caller's output file is removed before each call, for a call that appends. */
    CallSetup freshOutput(boolean fresh) {
        return new CallSetup(library, outputFile, fresh, echo);
    }

    /** Where each call's log is echoed once the call returns; null echoes nothing. */
    CallSetup echo(PrintStream out) {
        return new CallSetup(library, outputFile, freshOutput, out);
    }

    /** Runs one call of the library in a folder of its own, after the calls before it. */
    <R> R run(LibraryCall<R> call) throws IOException {
        library.calls.lock();
        try (CallFolder folder = CallFolder.create()) {
            Path output = outputFile != null ? outputFile : folder.file(library.outputName);
            if (freshOutput) {
                Files.deleteIfExists(output);
            }
            NativeLibraries.load(library.name);
            return call.run(folder, output);
        } finally {
            library.calls.unlock();
        }
    }

    /**
     * The log of the call just made in folder, echoed as asked.
     *
     * @throws MiningException with the log's last line, the library's error line, when the
     *     library rejected the call
     */
    String log(CallFolder folder, boolean ran) throws IOException {
        String log = folder.log(echo);
        if (!ran) {
            throw new MiningException(CallFolder.lastLine(log));
        }
        return log;
    }
}
