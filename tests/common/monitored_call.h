// Calls watched through a monitor: run on a thread of their own, stopped from the test's
// thread once their search has begun, and the process's threads counted around them.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "miners/call_monitor.h"

namespace monitored_call {

// The threads of this process now.
inline int runningThreads() {
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

// The threads of this process before a call, counted once one thread has come and gone: a
// sanitizer's runtime starts a helper thread of its own with the process's first thread,
// and that one must not be taken for a thread the call left behind.
inline int threadsBeforeACall() {
    std::thread([] {}).join();
    int now = runningThreads();
    for (int wait = 0; wait < 100; ++wait) {  // until the joined thread has left the list
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int later = runningThreads();
        if (later == now) break;
        now = later;
    }
    return now;
}

// Runs call() on a thread of its own and asks the monitor to stop once the search has
// begun, that is once it knows its total; answers what the call answered.
template <typename Call>
auto cancelOnceBegun(miners::CallMonitor& monitor, Call call) {
    decltype(call()) answer{};
    std::atomic<bool> ended{false};
    std::thread caller([&] {
        answer = call();
        ended = true;
    });
    while (monitor.progress().total == 0 && !ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    monitor.requestCancel();
    caller.join();
    return answer;
}

// Waits up to five seconds for the process to be back to the given number of threads (a
// joined thread may linger in the thread list for a moment); answers the number it has.
inline int threadsSettleTo(int expected) {
    int now = runningThreads();
    for (int wait = 0; now != expected && wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        now = runningThreads();
    }
    return now;
}

// The files of the folder whose names start with the prefix.
inline int filesStartingWith(const std::string& folder, const std::string& prefix) {
    int count = 0;
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return -1;
    while (dirent* entry = readdir(entries))
        if (std::string(entry->d_name).rfind(prefix, 0) == 0) ++count;
    closedir(entries);
    return count;
}

}  // namespace monitored_call
