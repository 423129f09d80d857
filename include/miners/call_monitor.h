// Watching and stopping one running call of either miner from another thread.
//
// A caller makes a monitor, points the call's arguments at it and runs the call; while it
// runs, any thread may read its progress or ask it to stop. The search checks the request
// often enough to stop within about a second on real data; the stopped call then releases
// everything, writes no output file and answers like a rejected call. Header only: both
// libraries and their callers compile the same class.
#pragma once

#include <atomic>

namespace miners {

struct CallProgress {
    long long done;   // work units finished: top-level tasks or subtrees of the search
    long long total;  // work units in all; 0 while not yet known
    long long found;  // clusters or rule groups found so far
};

// Shared by a caller and one running call. Any thread may read the progress or ask the
// call to stop while it runs; the engine checks the request often enough to stop within
// about a second on the real data sets. A call resets the progress when it starts and never
// clears a request: a monitor asked to stop before its call starts stops that call at once.
class CallMonitor {
public:
    void requestCancel() noexcept { cancel_.store(true, std::memory_order_relaxed); }
    bool cancelRequested() const noexcept { return cancel_.load(std::memory_order_relaxed); }

    // The three counts are read one after the other while the search moves on, not as one
    // snapshot.
    CallProgress progress() const noexcept {
        long long done = done_.load(std::memory_order_relaxed);
        long long total = total_.load(std::memory_order_relaxed);
        long long found = found_.load(std::memory_order_relaxed);
        return {done, total, found};
    }

    // ---- The engine's side: written by the one thread that runs the call's search.

    // The flag the search loops read; requestCancel sets it, and nothing ever clears it.
    const std::atomic<bool>& cancelFlag() const noexcept { return cancel_; }

    void startProgress() noexcept {
        total_.store(0, std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        found_.store(0, std::memory_order_relaxed);
    }
    void setTotal(long long total) noexcept { total_.store(total, std::memory_order_relaxed); }
    void finishUnit() noexcept {
        done_.store(done_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    void setFound(long long found) noexcept { found_.store(found, std::memory_order_relaxed); }

private:
    std::atomic<bool> cancel_{false};
    std::atomic<long long> done_{0};
    std::atomic<long long> total_{0};
    std::atomic<long long> found_{0};
};

}  // namespace miners
