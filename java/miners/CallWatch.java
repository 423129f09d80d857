package miners;

import java.time.Duration;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * One native call watched from a thread of its own while it runs on the caller's: an
 * interrupt of the calling thread or the end of the time limit asks the library to stop the
 * call, and the progress goes to the listener. The watching thread ends, and the monitor is
 * freed, before {@link #run} returns. Public for the classifier's training in
 * {@code miners.classify}, which runs in the rule group library; programs have no use for it.
 */
public final class CallWatch {
    /**
     * A native call given the handle of the monitor that watches it.
     *
     * @param <T> what the call answers
     * @param <E> what the call throws
     */
    public interface NativeCall<T, E extends Exception> {
        /**
         * @param monitor the handle of the watching monitor
         * @return what the native call answered
         * @throws E what the native call threw
         */
        T run(long monitor) throws E;
    }

    private static final long CHECK_MILLIS = 50;
    private static final long REPORT_NANOS = TimeUnit.MILLISECONDS.toNanos(250);

    private final NativeCalls.Monitors monitors;
    private final Duration timeout;
    private final ProgressListener listener;
    private final Thread caller = Thread.currentThread();
    private final CountDownLatch ended = new CountDownLatch(1);
    private volatile String stopReason;
    private volatile boolean timedOut;
    private volatile RuntimeException listenerFailure;

    /**
     * @param timeout the longest the call may run, null for no limit
     * @param listener hears the progress, null for none
     */
    CallWatch(NativeCalls.Monitors monitors, Duration timeout, ProgressListener listener) {
        this.monitors = monitors;
        this.timeout = timeout;
        this.listener = listener;
    }

    /**
     * A watch of a call of the rule group library, which it loads.
     *
     * @param timeout the longest the call may run, null for no limit
     * @param listener hears the progress, null for none
     * @return a watch for one call
     */
    public static CallWatch ofRuleGroups(Duration timeout, ProgressListener listener) {
        NativeLibraries.load("quorant");
        return new CallWatch(NativeCalls.RULE_GROUPS_MONITORS, timeout, listener);
    }

    /**
     * Runs the call on this thread, watched until it returns.
     *
     * @param <T> what the call answers
     * @param <E> what the call throws
     * @param call the native call
     * @return what the call answered
     * @throws E what the call threw
     */
    public <T, E extends Exception> T run(NativeCall<T, E> call) throws E {
        long monitor = monitors.create();
        if (monitor == 0) {
            throw new OutOfMemoryError("no memory for a call monitor");
        }
        Thread watcher = new Thread(() -> watch(monitor), "miners call watch");
        watcher.setDaemon(true);
        try {
            watcher.start();
            return call.run(monitor);
        } finally {
            ended.countDown();
            joinUninterruptibly(watcher);
            monitors.free(monitor);
        }
    }

    /**
     * @param ran whether the call ran to its end
     * @throws MiningCancelledException when the watch stopped the call, which then failed
     * @throws RuntimeException what the listener threw, whether or not that stopped the call
     */
    public void throwIfStopped(boolean ran) throws MiningCancelledException {
        if (listenerFailure != null) {
            throw listenerFailure;
        }
        if (!ran && stopReason != null) {
            throw new MiningCancelledException(stopReason, timedOut);
        }
    }

    private void watch(long monitor) {
        long[] counts = new long[3];
        long[] reported = {-1, -1, -1};
        long lastReport = System.nanoTime() - REPORT_NANOS;
        long start = System.nanoTime();
        long limit = timeout == null ? Long.MAX_VALUE : saturatedNanos(timeout);
        try {
            while (!ended.await(CHECK_MILLIS, TimeUnit.MILLISECONDS)) {
                if (stopReason == null && caller.isInterrupted()) {
                    stop(monitor, "cancelled: the calling thread was interrupted");
                } else if (stopReason == null && System.nanoTime() - start >= limit) {
                    timedOut = true;
                    stop(monitor, "cancelled: the time limit of " + timeout + " ran out");
                }
                if (listener != null && System.nanoTime() - lastReport >= REPORT_NANOS) {
                    report(monitor, counts, reported);
                    lastReport = System.nanoTime();
                }
            }
        } catch (InterruptedException e) {
            // Nothing interrupts this thread but a stop of the whole JVM: end the watch.
        }
        if (listener != null) {
            report(monitor, counts, reported);
        }
    }

    private void stop(long monitor, String reason) {
        stopReason = reason;
        monitors.cancel(monitor);
    }

    /** Tells the listener the counts when they changed since it heard them last. */
    private void report(long monitor, long[] counts, long[] reported) {
        monitors.progress(monitor, counts);
        if (counts[1] == 0 || Arrays.equals(counts, reported)) {
            return;
        }
        System.arraycopy(counts, 0, reported, 0, 3);
        try {
            listener.progress(counts[0], counts[1], counts[2]);
        } catch (RuntimeException failure) {
            if (listenerFailure == null) {
                listenerFailure = failure;
                stop(monitor, "cancelled: the progress listener threw " + failure);
            }
        }
    }

    private static long saturatedNanos(Duration duration) {
        try {
            return duration.toNanos();
        } catch (ArithmeticException tooLong) {
            return Long.MAX_VALUE;
        }
    }

    private static void joinUninterruptibly(Thread thread) {
        boolean interrupted = false;
        while (true) {
            try {
                thread.join();
                break;
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }
}
