// One call of a library at a time: its calls share the kept error line, the process's last
// answers and the output files, so a call that overlapped a running one would mix its work
// into it.
#pragma once

#include <atomic>
#include <cstdio>

namespace common {

// Each library keeps one guard for its calls; the process holds nothing else of a call but
// the answers a host reads back afterwards.
class CallGuard {
public:
    // Runs call() while holding the guard. A call that finds it held prints one line
    // naming the refused entry point on out (when there is one) and answers false,
    // touching nothing else. The call's output is flushed before the guard is released: a
    // host may print on the same stream, and the call's lines must reach it first.
    template <typename Call>
    bool run(const char* entryPoint, FILE* out, Call call) {
        if (running_.exchange(true)) {
            if (out != nullptr) {
                std::fprintf(out, "\nError: %s: refused while another call is running\n",
                             entryPoint);
                std::fflush(out);
            }
            return false;
        }
        bool done = call();
        if (out != nullptr) std::fflush(out);
        running_.store(false);
        return done;
    }

    bool running() const { return running_.load(); }

private:
    std::atomic<bool> running_{false};
};

}  // namespace common
