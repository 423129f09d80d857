/*
 * Runs numbered tasks on a fixed set of threads that share one TaskQueue, while the calling thread
 * waits and polls a watch function. Workers claim task indices from an atomic counter until the
 * tasks run out or a stop flag is set; a task that throws records its exception and sets the flag.
 * The caller starts the workers, then calls watchUntilEnded, then joins, since the queue and the
 * task function live on its stack.
 */
#include "quorant/classifier/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "common/thread_count.h"

namespace quorant::classifier {

namespace {

constexpr auto watchInterval = std::chrono::milliseconds(50);
constexpr long mostThreads = 256;

// What the workers share: the next task to claim, the stop flag, the first failure by task
// and the count of workers still running.
class TaskQueue {
public:
    TaskQueue(int count, int workers, const std::function<void(int)>& task)
        : count_(count), running_(workers), task_(task) {}

    void work() {
        // The stop flag is checked before each claim, so once it is set a worker only finishes its
        // current task; next_ may pass count_, and such claims are compared but never run.
        for (int claimed; !stop_.load() && (claimed = next_++) < count_;) {
            try {
                task_(claimed);
            } catch (...) {
                fail(claimed, std::current_exception());
            }
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The decrement happens under the mutex, so the waiting thread cannot test running_
        // between the change and the notify and miss the wake-up.
        if (--running_ == 0) ended_.notify_all();
    }

    // Waits for the workers, running watch() in between; answers whether it stopped them.
    bool watchUntilEnded(const std::function<bool()>& watch) {
        bool stopped = false;
        std::unique_lock<std::mutex> lock(mutex_);
        // wait_for answers the predicate, so the loop body runs only after a 50 ms timeout with
        // workers still running; the lock is dropped while watch() runs.
        while (!ended_.wait_for(lock, watchInterval, [&] { return running_ == 0; })) {
            lock.unlock();
            if (!stopped && watch()) {
                stopped = true;
                stop_.store(true);
            }
            lock.lock();
        }
        return stopped;
    }

    // Workers that never started: the count of those to wait for drops.
    void notStarted(int workers) {
        stop_.store(true);
        std::lock_guard<std::mutex> lock(mutex_);
        // Without this, the wait would count workers that never run and so never end.
        running_ -= workers;
    }

    std::exception_ptr failure() const { return failure_; }

private:
    void fail(int task, std::exception_ptr failure) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The lowest task's failure is kept: if task 5 fails first and task 3 later, task 3's
        // exception is the one rethrown.
        if (failure_ == nullptr || task < failedTask_) {
            failure_ = failure;
            failedTask_ = task;
        }
        stop_.store(true);
    }

    const int count_;
    std::atomic<int> next_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable ended_;
    int running_;
    std::exception_ptr failure_;
    int failedTask_ = 0;
    const std::function<void(int)>& task_;
};

}  // namespace

int trainingThreads() {
    return static_cast<int>(common::threadsFromEnvironment("QUORANT_THREADS", mostThreads));
}

bool runTasks(int count, int threads, const std::function<void(int)>& task,
              const std::function<bool()>& watch) {
    if (watch()) return false;
    // For example, 8 threads and 3 tasks give 3 workers; 0 tasks still give 1 worker, which claims
    // nothing.
    int workers = std::max(1, std::min(threads, count));
    TaskQueue queue(count, workers, task);
    std::vector<std::thread> started;
    std::exception_ptr noThread;
    try {
        while (static_cast<int>(started.size()) < workers) {
            started.emplace_back([&queue] { queue.work(); });
        }
    } catch (...) {
        noThread = std::current_exception();
        queue.notStarted(workers - static_cast<int>(started.size()));
    }
    bool stopped = queue.watchUntilEnded(watch);
    // Every started thread is joined before any rethrow, because destroying a joinable std::thread
    // terminates the program.
    for (auto& worker : started) worker.join();
    if (noThread != nullptr) std::rethrow_exception(noThread);
    if (stopped) return false;
    if (queue.failure() != nullptr) std::rethrow_exception(queue.failure());
    return true;
}

}  // namespace quorant::classifier
