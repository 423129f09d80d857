package miners;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.concurrent.locks.ReentrantLock;

/**
 * How a miner's calls reach its library, the part both miners share: where a call's output
 * file goes, where its log is echoed, the order of calls, and how a call is watched (its time
 * limit and progress listener). An immutable value; each option method returns a new one that
 * keeps its library's lock.
 */
final class CallSetup {
    /**
     * A call of the library, given its private folder, the output file to write and the watch
     * to make its native call through.
     */
    interface LibraryCall<R> {
        R run(CallFolder folder, Path output, CallWatch watch) throws IOException;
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
        private final NativeCalls.Monitors monitors;

        Library(String name, String outputName, NativeCalls.Monitors monitors) {
            this.name = name;
            this.outputName = outputName;
            this.monitors = monitors;
        }
    }

    private final Library library;
    private final Path outputFile;
    private final boolean freshOutput;
    private final PrintStream echo;
    private final Duration timeout;
    private final ProgressListener listener;

    private CallSetup(Library library, Path outputFile, boolean freshOutput, PrintStream echo,
            Duration timeout, ProgressListener listener) {
        this.library = library;
        this.outputFile = outputFile;
        this.freshOutput = freshOutput;
        this.echo = echo;
        this.timeout = timeout;
        this.listener = listener;
    }

    /**
     * The setup of a library's calls: output in a file named outputName in the call's folder,
     * removed with it, no echo, no time limit and no listener.
     */
    static CallSetup of(String library, String outputName, NativeCalls.Monitors monitors) {
        return new CallSetup(
                new Library(library, outputName, monitors), null, false, null, null, null);
    }

    /** Output in the caller's file, kept after the call. */
    CallSetup outputFile(Path file) {
        return new CallSetup(library, file, freshOutput, echo, timeout, listener);
    }

    /** Whether the caller's output file is removed before each call, for a call that appends. */
    CallSetup freshOutput(boolean fresh) {
        return new CallSetup(library, outputFile, fresh, echo, timeout, listener);
    }

    /** Where each call's log is echoed once the call returns; null echoes nothing. */
    CallSetup echo(PrintStream out) {
        return new CallSetup(library, outputFile, freshOutput, out, timeout, listener);
    }

    /**
     * The longest each call's library run may take, null for no limit.
     *
     * @throws IllegalArgumentException when limit is zero or negative
     */
    CallSetup timeout(Duration limit) {
        if (limit != null && (limit.isZero() || limit.isNegative())) {
            throw new IllegalArgumentException("timeout must be positive: " + limit);
        }
        return new CallSetup(library, outputFile, freshOutput, echo, limit, listener);
    }

    /** Who hears each call's progress, null for nobody. */
    CallSetup progress(ProgressListener hearer) {
        return new CallSetup(library, outputFile, freshOutput, echo, timeout, hearer);
    }

    /**
     * Runs one call of the library in a folder of its own, after the calls before it.
     *
     * @throws MiningCancelledException when the calling thread is interrupted while it waits
     *     for its turn
     */
    <R> R run(LibraryCall<R> call) throws IOException {
        try {
            library.calls.lockInterruptibly();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new MiningCancelledException(
                    "cancelled: the calling thread was interrupted while it waited for its turn",
                    false);
        }
        try (CallFolder folder = CallFolder.create()) {
            Path output = outputFile != null ? outputFile : folder.file(library.outputName);
            if (freshOutput) {
                Files.deleteIfExists(output);
            }
            NativeLibraries.load(library.name);
            return call.run(folder, output, new CallWatch(library.monitors, timeout, listener));
        } finally {
            library.calls.unlock();
        }
    }

    /**
     * The log of the call just made in folder through watch, echoed as asked.
     *
     * @throws MiningCancelledException when the watch stopped the call
     * @throws MiningException with the log's last line, the library's error line, when the
     *     library rejected the call
     */
    String log(CallFolder folder, boolean ran, CallWatch watch) throws IOException {
        String log = folder.log(echo);
        watch.throwIfStopped(ran);
        if (!ran) {
            throw new MiningException(CallFolder.lastLine(log));
        }
        return log;
    }
}
