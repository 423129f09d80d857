#include "belmise/parallel_search.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "belmise/chain_search.h"
#include "belmise/cluster_store.h"
#include "belmise/memory.h"
#include "belmise/search_trace.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory taskMessage{"Error in mallocing", 1};

// What workers may keep in traces: a task whose trace grows past the run's limit is given
// up and searched by the calling thread itself (the store may fill before the end of such a
// task, and a single search would stop there); no worker claims a task while the traces not
// yet replayed hold more than this, or while the task's slot still serves an earlier task.
constexpr size_t waitingTraceBytes = 256 << 10;
constexpr size_t slotsPerThread = 32;
constexpr size_t noTask = SIZE_MAX;
// A worker claims no task closer than this to the one the calling thread is on, which that
// thread will reach and search itself: claiming the very next task would have it wait for
// the worker task after task.
constexpr size_t callerLead = 4;

enum class TaskState : uint8_t { open, claimed, traced, givenUp };

struct TaskSlot {
    SearchTrace trace;
    TaskState state = TaskState::open;
};

// A search shared among the calling thread and workers. Each thread walks the top of the
// search itself and meets the same tasks in the same order (see TaskSplit). Workers claim
// tasks in order and search each into a trace; the calling thread takes every task in
// order: one that no worker has claimed it searches straight into the store, else it waits
// for the task's trace and replays it.
struct SharedSearch {
    SharedSearch(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                 const int32_t* rootMembers, size_t taskTraceBytes, size_t slotCount)
        : args(args),
          matrix(matrix),
          rootMembers(rootMembers),
          taskTraceBytes(taskTraceBytes),
          slotCount(slotCount),
          slots(newRecords<TaskSlot>(slotCount, taskMessage)) {}

    const ClusteringArguments& args;
    const ExpressionMatrix& matrix;
    const int32_t* rootMembers;
    const size_t taskTraceBytes;
    const size_t slotCount;
    std::unique_ptr<TaskSlot[]> slots;  // task t uses slot t % slotCount
    std::atomic<bool> abandoned{false};
    // Guards what follows; the C library's lock and condition variables, as the C++ ones
    // would bring their shared library into every process that loads ours.
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    size_t nextTask = 0;        // the first task a worker may claim
    size_t completedTasks = 0;  // the tasks before it are replayed or searched by the caller
    size_t waitingBytes = 0;    // held by traced tasks not yet replayed
    pthread_cond_t taskDone = PTHREAD_COND_INITIALIZER;
    pthread_cond_t tasksCompleted = PTHREAD_COND_INITIALIZER;
};

TaskSlot& slotOf(SharedSearch& shared, size_t task) {
    return shared.slots[task % shared.slotCount];
}

// ---- Workers

struct WorkerSearch {
    SharedSearch* shared;
    size_t claimed;  // the task this worker searches when its walk meets it
};

// Claims the next task once the waiting traces and the slots leave room; answers noTask
// when the search is abandoned.
size_t claimTask(SharedSearch& shared) {
    pthread_mutex_lock(&shared.mutex);
    size_t task = noTask;
    while (!shared.abandoned) {
        size_t next = std::max(shared.nextTask, shared.completedTasks + callerLead);
        if (shared.waitingBytes <= waitingTraceBytes &&
            next < shared.completedTasks + shared.slotCount) {
            task = next;
            break;
        }
        pthread_cond_wait(&shared.tasksCompleted, &shared.mutex);
    }
    if (task != noTask) {
        shared.nextTask = task + 1;
        slotOf(shared, task).state = TaskState::claimed;
    }
    pthread_mutex_unlock(&shared.mutex);
    return task;
}

void finishTask(SharedSearch& shared, size_t task, TaskState state) {
    TaskSlot& slot = slotOf(shared, task);
    pthread_mutex_lock(&shared.mutex);
    slot.state = state;
    shared.waitingBytes += traceBytes(slot.trace);
    pthread_cond_broadcast(&shared.taskDone);
    pthread_mutex_unlock(&shared.mutex);
}

TaskStart beginWorkerTask(SearchContext& search, size_t task, void* coordinator) {
    WorkerSearch& worker = *static_cast<WorkerSearch*>(coordinator);
    if (task != worker.claimed) return TaskStart::skip;
    search.trace = &slotOf(*worker.shared, task).trace;
    search.trace->byteLimit = worker.shared->taskTraceBytes;
    return TaskStart::search;
}

bool endWorkerTask(SearchContext& search, size_t task, bool, void* coordinator) {
    WorkerSearch& worker = *static_cast<WorkerSearch*>(coordinator);
    SharedSearch& shared = *worker.shared;
    // The worker's store tells which nodes one task has met; the next task starts afresh.
    *search.store = newGrowingStore();
    search.trace = nullptr;
    TaskSlot& slot = slotOf(shared, task);
    bool givenUp = slot.trace.overflowed;
    if (givenUp) slot.trace = SearchTrace{};
    finishTask(shared, task, givenUp ? TaskState::givenUp : TaskState::traced);
    worker.claimed = claimTask(shared);
    return worker.claimed != noTask;
}

void* searchTasks(void* coordinator) {
    WorkerSearch& worker = *static_cast<WorkerSearch*>(coordinator);
    SharedSearch& shared = *worker.shared;
    ClusterStore seen = newGrowingStore();
    SearchContext search(shared.args, shared.matrix, &seen);
    search.abandoned = &shared.abandoned;
    TaskSplit split{taskLevel(shared.args), 0, beginWorkerTask, endWorkerTask, &worker, 0};
    search.split = &split;
    worker.claimed = claimTask(shared);
    if (worker.claimed != noTask) searchFromRootMembers(search, shared.rootMembers);
    // A claim the walk did not meet (there are fewer tasks) goes back to the calling thread,
    // which then never waits for it.
    if (worker.claimed != noTask) finishTask(shared, worker.claimed, TaskState::givenUp);
    return nullptr;
}

// ---- The calling thread

// The caller searches a task itself when no worker has claimed it: one the workers passed
// over or one beyond every claim so far.
bool takeTask(SharedSearch& shared, size_t task) {
    pthread_mutex_lock(&shared.mutex);
    bool taken = slotOf(shared, task).state == TaskState::open;
    if (taken) shared.nextTask = std::max(shared.nextTask, task + 1);
    pthread_mutex_unlock(&shared.mutex);
    return taken;
}

// Waits until the worker that claimed the task has finished it; answers whether it left a
// trace.
bool waitForTrace(SharedSearch& shared, size_t task) {
    const TaskSlot& slot = slotOf(shared, task);
    pthread_mutex_lock(&shared.mutex);
    while (slot.state == TaskState::claimed) pthread_cond_wait(&shared.taskDone, &shared.mutex);
    bool traced = slot.state == TaskState::traced;
    pthread_mutex_unlock(&shared.mutex);
    return traced;
}

// Frees the task's slot for a later task.
void completeTask(SharedSearch& shared, size_t task) {
    TaskSlot& slot = slotOf(shared, task);
    size_t bytes = traceBytes(slot.trace);
    slot.trace = SearchTrace{};
    pthread_mutex_lock(&shared.mutex);
    shared.waitingBytes -= bytes;
    slot.state = TaskState::open;
    shared.completedTasks = task + 1;
    pthread_cond_broadcast(&shared.tasksCompleted);
    pthread_mutex_unlock(&shared.mutex);
}

TaskStart beginCallerTask(SearchContext& live, size_t task, void* coordinator) {
    SharedSearch& shared = *static_cast<SharedSearch*>(coordinator);
    if (takeTask(shared, task) || !waitForTrace(shared, task)) return TaskStart::search;
    bool goOn = replayTrace(live, slotOf(shared, task).trace);
    completeTask(shared, task);
    return goOn ? TaskStart::skip : TaskStart::stop;
}

bool endCallerTask(SearchContext&, size_t task, bool goOn, void* coordinator) {
    completeTask(*static_cast<SharedSearch*>(coordinator), task);
    return goOn;
}

void stopWorkers(SharedSearch& shared, pthread_t* workers, int32_t count) {
    pthread_mutex_lock(&shared.mutex);
    shared.abandoned = true;
    pthread_cond_broadcast(&shared.tasksCompleted);
    pthread_mutex_unlock(&shared.mutex);
    for (int32_t w = 0; w < count; ++w) pthread_join(workers[w], nullptr);
}

void searchSharedAmongThreads(SearchContext& live, SharedSearch& shared, int32_t workers) {
    auto workerSearches = zeroAllocBlock<WorkerSearch>(workers, taskMessage);
    auto started = allocBlock<pthread_t>(workers, taskMessage);
    int32_t startedCount = 0;
    for (; startedCount < workers; ++startedCount) {
        workerSearches[startedCount].shared = &shared;
        if (!startSearchThread(&started[startedCount], shared.matrix, searchTasks,
                               &workerSearches[startedCount]))
            break;
    }
    TaskSplit split{taskLevel(shared.args), 0, beginCallerTask, endCallerTask, &shared, 0};
    live.split = &split;
    searchFromRootMembers(live, shared.rootMembers);
    live.split = nullptr;
    stopWorkers(shared, started.get(), startedCount);
}

struct RootSearch {
    const ClusteringArguments& args;
    const ExpressionMatrix& matrix;
    ClusterStore* store;
    const ClusterWriter* writer;
    int32_t threads;
    size_t taskTraceBytes;
};

void* searchRoot(void* rootSearch) {
    const RootSearch& root = *static_cast<RootSearch*>(rootSearch);
    SearchContext live(root.args, root.matrix, root.store);
    live.writer = root.writer;
    live.progress = root.args.monitor;
    Block<int32_t> rootMembers = newRootMembers(root.matrix);
    if (root.threads <= 1) {
        searchFromRootMembers(live, rootMembers.get());
    } else {
        SharedSearch shared(root.args, root.matrix, rootMembers.get(), root.taskTraceBytes,
                            slotsPerThread * static_cast<size_t>(root.threads));
        searchSharedAmongThreads(live, shared, root.threads - 1);
    }
    return nullptr;
}

}  // namespace

// The search recurses once per chain condition, up to numConditions + 1 levels deep: with
// a small threshold and thousands of conditions that is more than the stack of a JVM thread
// (often 1 MB) holds. Every search thread therefore gets a stack sized for the deepest
// chain; a level takes well under this many bytes, also in sanitizer builds.
constexpr size_t searchLevelBytes = 2048;
constexpr size_t searchBaseStackBytes = 1 << 20;

bool startSearchThread(pthread_t* thread, const ExpressionMatrix& matrix, void* (*body)(void*),
                       void* argument) {
    size_t levels = static_cast<size_t>(matrix.numConditions) + 2;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool started = pthread_attr_setstacksize(
                       &attributes, levels * searchLevelBytes + searchBaseStackBytes) == 0 &&
                   pthread_create(thread, &attributes, body, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// Tasks are cut as deep as keeps their number (at most numConditions to the power of the
// level + 1) within maxTasks: deeper tasks balance the threads better, but every thread
// walks the levels above them. Nodes above the task level are never offered: it stays
// below MinC.
constexpr double maxTasks = 1e5;

int32_t taskLevel(const ClusteringArguments& args) {
    int32_t level = 0;
    double tasks = args.numConditions;
    while (level + 1 < args.MinC && tasks * args.numConditions <= maxTasks) {
        ++level;
        tasks *= args.numConditions;
    }
    return level;
}

// Without a thread of its own (none can be started) the body runs on the caller's stack.
void runOnSearchThread(const ExpressionMatrix& matrix, void* (*body)(void*), void* argument) {
    pthread_t thread;
    if (startSearchThread(&thread, matrix, body, argument))
        pthread_join(thread, nullptr);
    else
        body(argument);
}

void searchFromRoot(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                    ClusterStore* store, const ClusterWriter* writer, int32_t threads,
                    size_t taskTraceBytes) {
    RootSearch root{args, matrix, store, writer, threads, taskTraceBytes};
    runOnSearchThread(matrix, searchRoot, &root);
}

}  // namespace belmise
