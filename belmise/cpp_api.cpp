// The C++ route into the reg-cluster miner (include/miners/belmise.h), and the one call
// sequence behind every route.
#include "belmise/cpp_api.h"

#include "common/allocation.h"
#include "common/file_owner.h"
#include "belmise/call_error.h"

namespace belmise {

namespace {

const char callBanner[] = "\n In C++, getRegCluster";
const char inMemory[] = "(in memory)";

// Echoes regthreshold and epsilon as the caller's doubles; runClustering prints them again after
// roundedArguments turns them to float.
void printCallArguments(FILE* out, const miners::RegClusterArguments& args) {
    std::fprintf(out, "datafile: %s \n", args.datafile);
    std::fprintf(out, "#gene: %d \n", args.numGenes);
    std::fprintf(out, "#condition: %d \n", args.numConditions);
    std::fprintf(out, "regthreshold: %.2f \n", args.regthreshold);
    std::fprintf(out, "MinGene: %d \n", args.MinGene);
    std::fprintf(out, "MinC: %d \n", args.MinC);
    std::fprintf(out, "epsilon: %.2f \n", args.epsilon);
}

// Zeroes the last count so getNumberOfClusters reports 0 after a rejected call; it answers false
// so the guarded lambda can return it.
bool rejectMissingPath(FILE* out, const char* name) {
    callError.print(out, "\nError: %s: cannot read the path string\n", name);
    clearClusterCount();
    return false;
}

// The guarded part every call shares, with run() after the arguments are echoed.
template <typename Run>
int guardedCall(const miners::RegClusterArguments& args, FILE* out, Run run) {
    // The count stays -1 unless the lambda runs and run() answers true.
    int count = -1;
    callGuard.run("getRegCluster", out, [&] {
        callError.clear();
        std::fputs(callBanner, out);
        // The datafile is checked before the echo because printCallArguments prints it with %s;
        // the resultfile is printed only inside run, so it is checked after.
        if (args.datafile == nullptr) return rejectMissingPath(out, "datafile");
        printCallArguments(out, args);
        if (args.resultfile == nullptr) return rejectMissingPath(out, "resultfile");
        bool done = run();
        // The count is read inside the guarded lambda, right after the run that set it.
        if (done) count = lastClusterCount();
        return done;
    });
    return count;
}

// A log that could not be had still takes the guard, so that its error line cannot mix
// into a running call's.
int rejectLog(const char* logPath) {
    // With a null out, the error line is only kept by callError and printed nowhere.
    callGuard.run("getRegCluster", nullptr, [&] {
        callError.clear();
        if (logPath == nullptr) return rejectMissingPath(nullptr, "logFile");
        callError.print(nullptr, "Error: %s: cannot open for writing\n", logPath);
        clearClusterCount();
        return false;
    });
    return -1;
}

}  // namespace

int callRegClusters(const miners::RegClusterArguments& args, FILE* out,
                    const ClusterSource* source) {
    return guardedCall(args, out, [&] {
        std::fprintf(out, "resultfile: %s \n", args.resultfile);
        bool done = runClustering(roundedArguments(args), out, source);
        // This runs after runClustering's RunContext has been destroyed, so the run's tables are
        // already freed.
        common::returnFreedMemory();
        return done;
    });
}

int callRegClustersLogged(const miners::RegClusterArguments& args, const char* logPath) {
    // The FileOwner closes the log when the call returns, and a null logPath never reaches
    // openFile.
    common::FileOwner log = logPath != nullptr ? common::openFile(logPath, "w") : nullptr;
    if (log == nullptr) return rejectLog(logPath);
    return callRegClusters(args, log.get());
}

}  // namespace belmise

namespace miners {

int mineRegClusters(const RegClusterArguments& args, FILE* out) {
    return belmise::callRegClusters(args, out);
}

int mineRegClusters(const RegClusterMatrixArguments& args, RegClusterList* found, FILE* out) {
    using belmise::inMemory;
    // Cleared first, so a call that is rejected or refused leaves found empty.
    found->clear();
    // inMemory fills both path fields so the null-path checks pass and the label is printed;
    // runInMemory opens no result file.
    RegClusterArguments call{inMemory, args.numGenes, args.numConditions, args.regthreshold,
                             args.MinGene, args.MinC, args.epsilon, inMemory, args.threads,
                             args.monitor};
    // runInMemory returns the freed memory itself, before unpacking the clusters.
    return belmise::guardedCall(call, out, [&] {
        return belmise::runInMemory(belmise::roundedArguments(call), args.values, found, out);
    });
}

const char* lastRegClustersError() { return belmise::callError.line(); }

}  // namespace miners
