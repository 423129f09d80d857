#include "reg_cluster/parallel_search.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "reg_cluster/chain_search.h"
#include "reg_cluster/cluster_store.h"
#include "reg_cluster/memory.h"
#include "reg_cluster/search_trace.h"

namespace reg_cluster {

namespace {

const char taskMessage[] = "Error in mallocing";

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

// What workers may keep in traces: a subtree whose trace grows past the run's limit is
// given up and searched by the replaying thread itself (the store may fill before the end
// of such a subtree, and a single search would stop there); no worker starts a subtree
// while the traces not yet replayed hold more than this.
constexpr size_t waitingTraceBytes = 256 << 10;

enum class SubtreeState : uint8_t { open, traced, givenUp };

// The root's children, each the root of a subtree, and what the workers found below them.
// Subtrees are taken in order; the replaying thread takes the next one itself when no
// worker has taken it yet, and searches it straight into the store.
struct SubtreeSearch {
    SubtreeSearch(const ClusteringParameters& parameters, const ExpressionMatrix& matrix,
                  const int32_t* rootMembers, size_t subtreeTraceBytes)
        : parameters(parameters),
          matrix(matrix),
          rootMembers(rootMembers),
          subtreeTraceBytes(subtreeTraceBytes) {}

    const ClusteringParameters& parameters;
    const ExpressionMatrix& matrix;
    const int32_t* rootMembers;
    const size_t subtreeTraceBytes;
    RootChildren roots{};
    SearchTrace* traces = nullptr;  // per subtree
    std::atomic<size_t> nextSubtree{0};
    std::atomic<bool> abandoned{false};
    // Guards what follows; the C library's lock and condition variables, as the C++ ones
    // would bring their shared library into every process that loads ours.
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    SubtreeState* states = nullptr;  // per subtree
    size_t waitingBytes = 0;         // held by traced subtrees not yet replayed
    pthread_cond_t subtreeDone = PTHREAD_COND_INITIALIZER;
    pthread_cond_t tracesReplayed = PTHREAD_COND_INITIALIZER;
};

void searchSubtree(SearchContext& search, const SubtreeSearch& work, size_t subtree) {
    searchRootChild(search, work.rootMembers, work.roots.children[subtree]);
}

// Claims the next subtree once the waiting traces leave room; answers the number of
// subtrees when there is nothing more to do.
size_t claimSubtree(SubtreeSearch& work) {
    pthread_mutex_lock(&work.mutex);
    while (work.waitingBytes > waitingTraceBytes && !work.abandoned)
        pthread_cond_wait(&work.tracesReplayed, &work.mutex);
    size_t t = work.abandoned ? work.roots.count : std::min(work.nextSubtree++, work.roots.count);
    pthread_mutex_unlock(&work.mutex);
    return t;
}

void finishSubtree(SubtreeSearch& work, size_t t) {
    SearchTrace& trace = work.traces[t];
    bool givenUp = trace.overflowed;
    if (givenUp) releaseTrace(&trace);
    pthread_mutex_lock(&work.mutex);
    work.states[t] = givenUp ? SubtreeState::givenUp : SubtreeState::traced;
    work.waitingBytes += traceBytes(trace);
    pthread_cond_broadcast(&work.subtreeDone);
    pthread_mutex_unlock(&work.mutex);
}

// A worker searches whole subtrees, each with a store of its own that only tells which
// nodes it has met in that subtree already.
void* searchSubtrees(void* shared) {
    SubtreeSearch& work = *static_cast<SubtreeSearch*>(shared);
    ClusterStore seen;
    SearchContext search;
    initSearch(&search, work.parameters, work.matrix, &seen);
    search.abandoned = &work.abandoned;
    countRootConditions(search, work.rootMembers);
    for (size_t t = claimSubtree(work); t < work.roots.count; t = claimSubtree(work)) {
        initGrowingStore(&seen);
        search.trace = &work.traces[t];
        search.trace->byteLimit = work.subtreeTraceBytes;
        searchSubtree(search, work, t);
        releaseClusterStore(&seen);
        finishSubtree(work, t);
    }
    releaseSearch(&search);
    return nullptr;
}

// Waits until a worker has finished subtree t; answers whether it left a trace.
bool waitForTrace(SubtreeSearch& work, size_t t) {
    pthread_mutex_lock(&work.mutex);
    while (work.states[t] == SubtreeState::open) pthread_cond_wait(&work.subtreeDone, &work.mutex);
    bool traced = work.states[t] == SubtreeState::traced;
    pthread_mutex_unlock(&work.mutex);
    return traced;
}

void releaseReplayedTrace(SubtreeSearch& work, size_t t) {
    size_t bytes = traceBytes(work.traces[t]);
    releaseTrace(&work.traces[t]);
    pthread_mutex_lock(&work.mutex);
    work.waitingBytes -= bytes;
    pthread_cond_broadcast(&work.tracesReplayed);
    pthread_mutex_unlock(&work.mutex);
}

// Searches subtree t straight into the store when no worker has taken it or a worker gave
// it up, else replays its trace. Answers false once the store is full.
bool completeSubtree(SearchContext& live, SubtreeSearch& work, size_t t) {
    size_t unclaimed = t;
    bool claimed = work.nextSubtree.compare_exchange_strong(unclaimed, t + 1);
    if (claimed || !waitForTrace(work, t)) {
        searchSubtree(live, work, t);
        return !clusterStoreFull(*live.store);
    }
    bool goOn = replayTrace(live, work.traces[t]);
    releaseReplayedTrace(work, t);
    return goOn;
}

// The caller takes the first subtree before any worker starts, so a run whose store fills
// early is not left waiting for a worker.
void searchSubtreesInOrder(SearchContext& live, SubtreeSearch& work, int32_t threads) {
    size_t subtrees = work.roots.count;
    work.traces = zeroAllocArray<SearchTrace>(subtrees, taskMessage, 1);
    work.states = zeroAllocArray<SubtreeState>(subtrees, taskMessage, 1);
    work.nextSubtree = 1;
    size_t workers = std::min(static_cast<size_t>(threads) - 1, subtrees);
    pthread_t* started = allocArray<pthread_t>(workers, taskMessage, 1);
    size_t startedCount = 0;
    while (startedCount < workers &&
           startSearchThread(&started[startedCount], work.matrix, searchSubtrees, &work))
        ++startedCount;
    searchSubtree(live, work, 0);
    bool goOn = !clusterStoreFull(*live.store);
    for (size_t t = 1; t < subtrees && goOn; ++t) goOn = completeSubtree(live, work, t);
    pthread_mutex_lock(&work.mutex);
    work.abandoned = true;
    pthread_cond_broadcast(&work.tracesReplayed);
    pthread_mutex_unlock(&work.mutex);
    for (size_t w = 0; w < startedCount; ++w) pthread_join(started[w], nullptr);
    for (size_t t = 0; t < subtrees; ++t) releaseTrace(&work.traces[t]);
    std::free(started);
    std::free(work.traces);
    std::free(work.states);
}

struct RootSearch {
    const ClusteringParameters& parameters;
    const ExpressionMatrix& matrix;
    ClusterStore* store;
    int32_t threads;
    size_t subtreeTraceBytes;
};

// At the root every gene of positive range is a candidate p-member and n-member at once;
// the search only reads the lists, so one list serves as both. The root is never offered
// (it has no condition), so recording its children first changes nothing.
void* searchRoot(void* rootSearch) {
    const RootSearch& root = *static_cast<RootSearch*>(rootSearch);
    SearchContext live;
    initSearch(&live, root.parameters, root.matrix, root.store);
    int32_t* rootMembers = newRootMembers(root.matrix);
    int16_t rootChain[1] = {0};
    if (root.threads <= 1) {
        extendChain(live, rootMembers, rootMembers, rootChain);
    } else {
        SubtreeSearch work(root.parameters, root.matrix, rootMembers, root.subtreeTraceBytes);
        live.rootChildren = &work.roots;
        extendChain(live, rootMembers, rootMembers, rootChain);
        live.rootChildren = nullptr;
        if (work.roots.count > 0) {
            countRootConditions(live, rootMembers);
            searchSubtreesInOrder(live, work, root.threads);
        }
        std::free(work.roots.children);
    }
    std::free(rootMembers);
    releaseSearch(&live);
    return nullptr;
}

}  // namespace

// Without a thread of its own (none can be started) the search runs on the caller's stack.
void searchFromRoot(const ClusteringParameters& parameters, const ExpressionMatrix& matrix,
                    ClusterStore* store, int32_t threads, size_t subtreeTraceBytes) {
    RootSearch root{parameters, matrix, store, threads, subtreeTraceBytes};
    pthread_t thread;
    if (startSearchThread(&thread, matrix, searchRoot, &root))
        pthread_join(thread, nullptr);
    else
        searchRoot(&root);
}

}  // namespace reg_cluster
