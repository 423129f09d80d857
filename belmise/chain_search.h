// The depth-first search over condition chains and their p- and n-members.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "belmise/cluster_writer.h"
#include "belmise/memory.h"
#include "belmise/search_trace.h"
#include "belmise/tables.h"

namespace belmise {

struct SearchLevel;
struct SearchContext;

// How one search takes part in a search shared among threads. Every extension of a node of
// chain length `level` by one next condition is a task, numbered in the order the search
// meets them. Nodes above that level are never offered to the store (level < MinC), so
// every thread walks them alike and meets the same tasks in the same order; `begin` says
// what this thread does with a task, and after a task it searched, `end` (given whether
// that search would go on) answers whether the walk goes on.
enum class TaskStart { skip, search, stop };

struct TaskSplit {
    int32_t level;
    size_t tasksMet;
    TaskStart (*begin)(SearchContext& search, size_t task, void* coordinator);
    bool (*end)(SearchContext& search, size_t task, bool goOn, void* coordinator);
    void* coordinator;
    int32_t taskMembers;  // for `begin`: the members that can take the task's condition next
    // For `begin`: the node the task extends, its member lists as extendChain got them and
    // its chain's conditions at 1 .. level.
    const int32_t* nodePMembers = nullptr;
    const int32_t* nodeNMembers = nullptr;
    const int16_t* nodeChain = nullptr;
    // When set, `begin` finds in taskSize a measure of the task's size from its first two
    // levels on a sample of the node's members (a shard plan's estimate).
    bool measureTasks = false;
    double taskSize = 0;
};

// What one search works on: the run's arguments and matrix, read only, the store it
// offers its clusters to, the writer it hands the stored ones to, and its own working
// tables, so that several searches can run over one matrix at once. It owns its working
// tables only; the rest is borrowed for its lifetime.
struct SearchContext {
    SearchContext(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                  ClusterStore* store);
    ~SearchContext();
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;

    const ClusteringArguments* args;
    const ExpressionMatrix* matrix;
    ClusterStore* store;
    const ClusterWriter* writer = nullptr;  // none for a worker's search, which writes nothing
    Block<float> firstSteps;  // numGenes + 2 entries: per member, v(c2) - v(c1) of the chain
    // The scratch of each chain length, its tables made when the search first reaches it.
    std::unique_ptr<SearchLevel[]> levels;
    SearchTrace* trace = nullptr;  // when set, every node offered to the store is recorded here
    TaskSplit* split = nullptr;    // when set, the search shares its tasks with other threads
    const std::atomic<bool>* abandoned = nullptr;  // when set and true, the search stops
    // The caller's request to stop, when it watches the call: every search of the call
    // reads it, so that no thread goes on with a task nobody will wait for.
    const std::atomic<bool>* cancelled = nullptr;
    // Where the search that stores the run's clusters counts the subtrees below the root it
    // has finished and the clusters stored; none for the other searches of a call.
    miners::CallMonitor* progress = nullptr;
    uint64_t chainsVisited = 0;                    // nodes extendChain has been called on
};

// The root node's member list: every gene of positive range, in gene order. At the root
// every such gene is a candidate p-member and n-member at once; the search only reads the
// lists, so one list serves as both.
Block<int32_t> newRootMembers(const ExpressionMatrix& matrix);

// The whole search below the root, whose member lists are the root members above.
void searchFromRootMembers(SearchContext& search, const int32_t* rootMembers);

// Searches the tasks below a node of the task level as the walk from the root meets them,
// search.split->tasksMet holding the node's first task, so that a search can start at a
// kept node without walking the levels above it again.
void searchTasksBelow(SearchContext& search, const int32_t* pMembers, const int32_t* nMembers,
                      const int16_t* chain);

// Offers the traced nodes to the search's store in the order they were met: the subtree
// of a duplicate is skipped, and below a stored node that the trace did not extend (its
// search had met it already, in a part the store has not taken) the search goes on here.
// Answers false once the store is full.
bool replayTrace(SearchContext& search, const SearchTrace& trace);

// Counts per condition the members that can take it as the chain's next condition and
// still reach MinC conditions (nextCounts), and those that can use it at this or a later
// step (reachCounts). Both tables must be zeroed, numConditions entries at least.
void countNextConditions(const SearchContext& search, const int32_t* pMembers,
                         const int32_t* nMembers, const int16_t* chain, int32_t* nextCounts,
                         int32_t* reachCounts);

// Advances lo and hi (1-based, hi starting at lo + MinGene - 1) to the next maximal run of
// the ascending ratios 1 .. count that spans at most epsilon and holds at least MinGene
// entries; answers false when there is none. The caller moves both on by one after use.
bool nextWindow(const ClusteringArguments& args, const float* ratios, int32_t count,
                int32_t* lo, int32_t* hi);

}  // namespace belmise
