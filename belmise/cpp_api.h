// The call every route into the library makes: the C++ API (include/miners/belmise.h), the
// JNI entries once they have the path strings, and the merge of shard traces.
#pragma once

#include <cstdio>

#include "miners/belmise.h"
#include "belmise/clustering_run.h"

namespace belmise {

// One getRegCluster call under the call guard: forgets the last error line, prints the
// banner and the arguments as passed, runs (with the source filling the store, when given)
// and gives the memory the run freed back to the system. A null path rejects the call with
// an error line naming it. Answers the cluster count, or -1 when the call was refused,
// rejected or cancelled.
int callRegClusters(const miners::RegClusterArguments& args, FILE* out,
                    const ClusterSource* source = nullptr);

// The same call with every line it prints written to logPath (created or emptied). A log
// that is not given or cannot be opened rejects the call with an error line that is only
// kept.
int callRegClustersLogged(const miners::RegClusterArguments& args, const char* logPath);

}  // namespace belmise
