// One call of a library at a time: its calls share standard output, the kept error line and
// the output files, so a call that overlapped a running one would mix its work into it.
#pragma once

#include <atomic>
#include <cstdio>

namespace common {

// Runs call() while holding running. A call that finds running already held prints one
// line naming the refused entry point and answers false, touching nothing else. Standard
// output is flushed before the guard is released: the Java side may print too, and our
// lines must reach the stream before it does.
template <typename Call>
bool runOneAtATime(std::atomic<bool>& running, const char* entryPoint, Call call) {
    if (running.exchange(true)) {
        std::printf("\nError: %s: refused while another call is running\n", entryPoint);
        std::fflush(stdout);
        return false;
    }
    bool done = call();
    std::fflush(stdout);
    running.store(false);
    return done;
}

}  // namespace common
