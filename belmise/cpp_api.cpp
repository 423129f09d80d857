// The C++ route into the reg-cluster miner (include/miners/belmise.h): the host entry's
// call without the JNI boundary.
#include "miners/belmise.h"

#include "belmise/call_error.h"
#include "belmise/clustering_run.h"

namespace miners {

int mineRegClusters(const RegClusterArguments& args, FILE* out) {
    using namespace belmise;
    int count = -1;
    callGuard.run("getRegCluster", out, [&] {
        clearCallError();
        CallArguments call{args.datafile, args.numGenes,   args.numConditions,
                           args.regthreshold, args.MinGene, args.MinC,
                           args.epsilon, args.resultfile, args.threads, args.monitor};
        std::fputs(callBanner, out);
        printCallArguments(out, call);
        bool done = echoResultFileAndRun(call, out);
        if (done) count = lastClusterCount();
        return done;
    });
    return count;
}

int mineRegClusters(const RegClusterMatrixArguments& args, RegClusterList* found, FILE* out) {
    using namespace belmise;
    static const char inMemory[] = "(in memory)";
    int count = -1;
    found->clear();
    callGuard.run("getRegCluster", out, [&] {
        clearCallError();
        CallArguments call{inMemory,          args.numGenes, args.numConditions,
                           args.regthreshold, args.MinGene,  args.MinC,
                           args.epsilon,      inMemory,      args.threads,
                           args.monitor};
        std::fputs(callBanner, out);
        printCallArguments(out, call);
        bool done = runInMemory(call, args.values, found, out);
        if (done) count = lastClusterCount();
        return done;
    });
    return count;
}

const char* lastRegClustersError() { return belmise::lastCallError(); }

}  // namespace miners
