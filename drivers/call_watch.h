// What a driver puts around its one call: SIGINT and SIGTERM ask the call to stop through
// its monitor, and the call's progress goes to standard error when that is a terminal or
// when the user asks for it. Without either, standard error and standard output carry
// exactly what the call prints.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "miners/call_monitor.h"

namespace call_watch {

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the cancel flag");

// Written by the signal handler: the monitor of the running call, and the signal that asked
// it to stop (0 while none has).
inline miners::CallMonitor* signalledMonitor = nullptr;
inline volatile sig_atomic_t stopSignal = 0;

// Only sets the request: the search sees it at its next check and ends the call.
inline void askCallToStop(int signal) {
    stopSignal = signal;
    if (signalledMonitor != nullptr) signalledMonitor->requestCancel();
}

// From here on SIGINT and SIGTERM ask the monitor's call to stop. Interrupted reads and
// writes are restarted, so that the call itself never sees the signal.
inline void stopOnSignals(miners::CallMonitor* monitor) {
    signalledMonitor = monitor;
    struct sigaction action {};
    action.sa_handler = askCallToStop;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// How a driver names its program and the two counts of its progress.
struct ProgressWords {
    const char* program;  // "belmise-run"
    const char* units;    // what the search counts as done of its total
    const char* found;    // what it finds
};

// Shows the progress of one call on standard error while it runs: on a terminal one line
// rewritten in place four times a second and cleared at the end; elsewhere a line whenever
// the count has changed, at most once a second.
class ProgressLine {
public:
    ProgressLine(const miners::CallMonitor& monitor, ProgressWords words)
        : monitor_(monitor), words_(words), terminal_(isatty(STDERR_FILENO) == 1) {
        showing_ = std::thread([this] { showUntilStopped(); });
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        showing_.join();
    }

    // Progress is shown when asked for, or by default when standard error is a terminal.
    static bool wanted(bool asked) { return asked || isatty(STDERR_FILENO) == 1; }

private:
    void showUntilStopped() {
        auto interval = std::chrono::milliseconds(terminal_ ? 250 : 1000);
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, interval, [this] { return stopped_; })) show();
        if (terminal_ && shown_.total != 0) std::fputs("\r\033[K", stderr);
        if (!terminal_) show();
        std::fflush(stderr);
    }

    void show() {
        miners::CallProgress now = monitor_.progress();
        if (now.total == 0) return;  // the search has not begun
        if (!terminal_ && now.done == shown_.done && now.found == shown_.found) return;
        std::fprintf(stderr, "%s%s: %lld of %lld %s done, %lld %s found%s",
                     terminal_ ? "\r" : "", words_.program, now.done, now.total, words_.units,
                     now.found, words_.found, terminal_ ? "\033[K" : "\n");
        std::fflush(stderr);
        shown_ = now;
    }

    const miners::CallMonitor& monitor_;
    const ProgressWords words_;
    const bool terminal_;
    miners::CallProgress shown_{-1, 0, -1};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread showing_;
};

// Strips a leading "--progress" from the arguments; answers whether it was there.
inline bool takeProgressOption(int* argc, char*** argv) {
    if (*argc < 2 || std::strcmp((*argv)[1], "--progress") != 0) return false;
    (*argv)[1] = (*argv)[0];
    --*argc;
    ++*argv;
    return true;
}

// The driver's exit status after its call: 0 when the call completed (a signal that came too
// late to stop it is said on standard error), 128 + the signal's number when a signal stopped
// it, after one line on standard error saying what is left, and 1 when the call was rejected.
inline int exitStatus(bool completed, const char* program, const char* leftBehind) {
    int signal = stopSignal;
    if (signal == 0) return completed ? 0 : 1;
    const char* name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    if (completed) {
        std::fprintf(stderr, "%s: %s came after the search had ended; the run completed\n",
                     program, name);
        return 0;
    }
    std::fprintf(stderr, "%s: stopped by %s; %s\n", program, name, leftBehind);
    return 128 + signal;
}

// The exit status of a call whose one output file a signal leaves as it was, after what the
// call printed on standard output.
inline int exitStatusKeeping(bool completed, const char* program, const char* file) {
    std::fflush(stdout);
    std::string left = std::string(file) + " is left as it was";
    return exitStatus(completed, program, left.c_str());
}

}  // namespace call_watch
