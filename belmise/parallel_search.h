// The whole search from the root, on threads whose stacks hold the deepest chain.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "belmise/cluster_writer.h"
#include "belmise/tables.h"

namespace belmise {

// Starts a thread whose stack holds the deepest chain of the matrix; answers false when
// none can be started.
bool startSearchThread(pthread_t* thread, const ExpressionMatrix& matrix, void* (*body)(void*),
                       void* argument);

// Runs the body on such a thread and waits for it.
void runOnSearchThread(const ExpressionMatrix& matrix, void* (*body)(void*), void* argument);

// The chain length whose extensions are the tasks of a shared search.
int32_t taskLevel(const ClusteringArguments& args);

// Searches the matrix from the root into the store, handing each cluster it stores to the
// writer, on `threads` threads at most. With more than one, the search is cut into tasks
// below the top of its tree, `threads` - 1 workers search tasks into traces, and this thread
// offers every traced node to the store in the order one thread would have met it, so the
// store takes and the writer writes exactly what a single search would; it searches itself
// the tasks no worker has claimed when it reaches them. A worker gives up a task whose trace
// would hold more than taskTraceBytes, and this thread searches it itself.
constexpr size_t defaultTaskTraceBytes = 128 << 10;

void searchFromRoot(const ClusteringArguments& args, const ExpressionMatrix& matrix,
                    ClusterStore* store, const ClusterWriter* writer, int32_t threads,
                    size_t taskTraceBytes = defaultTaskTraceBytes);

}  // namespace belmise
