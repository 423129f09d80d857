#include "belmise/clustering_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/allocation.h"
#include "common/staged_file.h"
#include "common/thread_count.h"
#include "common/run_clock.h"
#include "belmise/call_error.h"
#include "belmise/cluster_store.h"
#include "belmise/cluster_writer.h"
#include "belmise/matrix_reader.h"
#include "belmise/parallel_search.h"

namespace belmise {

namespace {

constexpr long maxSearchThreads = 256;

// The one figure a run leaves behind for getNumberOfClusters.
int32_t clustersOfLastRun = 0;

// Everything one run owns: made by runClustering, released by its owners when it returns
// whatever the path, and timed from its start.
struct RunContext {
    RunContext(const ClusteringArguments& args, FILE* out) : args(args), out(out) {}
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const ClusteringArguments& args;  // as the caller passed them
    FILE* out;                        // the call's printed lines
    common::RunClock clock;
    common::StagedFile resultFile;
    ExpressionMatrix matrix;
    ClusterStore store;
    FoundClusters* found = nullptr;  // a call in memory: where its clusters go
};

void printArguments(FILE* out, const ClusteringArguments& args) {
    std::fprintf(out, "\n Current Parameter Setting of Reg-Cluster: \n");
    std::fprintf(out, "datafile: %s \n", args.datafile);
    std::fprintf(out, "#gene: %d \n", args.numGenes);
    std::fprintf(out, "#condition: %d \n", args.numConditions);
    std::fprintf(out, "regthreshold: %.2f \n", static_cast<double>(args.regthreshold));
    std::fprintf(out, "MinGene: %d \n", args.MinGene);
    std::fprintf(out, "MinC: %d \n", args.MinC);
    std::fprintf(out, "epsilon: %.2f \n", static_cast<double>(args.epsilon));
}

// The result file is opened before anything is read, so that a file that cannot be written
// is said before the search. It is written beside its target and takes the target's place
// only when the run completes: a call that is rejected or cancelled leaves an earlier file
// of that name as it was.
bool openResultFile(RunContext* run) {
    if (!run->resultFile.open(run->args.resultfile)) {
        callError.print(run->out, "Error: %s: cannot open for writing\n", run->args.resultfile);
        return false;
    }
    writeResultHeader(run->resultFile.get());
    return true;
}

bool reportCancelled(const RunContext& run) {
    if (run.found != nullptr)
        callError.print(run.out, "Error: getRegCluster: cancelled\n");
    else
        callError.print(run.out, "Error: getRegCluster: cancelled; %s is left as it was\n",
                        run.args.resultfile);
    return false;
}

bool searchAndReport(RunContext* run, const ClusterSource* source) {
    run->store = newClusterStore();
    ClusterWriter writer{run->out, run->resultFile.get(), &run->args, run->found};
    if (source != nullptr)
        source->fillStore(run->args, run->matrix, &run->store, &writer, source->context);
    else
        searchFromRoot(run->args, run->matrix, &run->store, &writer,
                       searchThreads(run->args.threads));
    if (run->args.monitor != nullptr && run->args.monitor->cancelRequested())
        return reportCancelled(*run);
    std::fprintf(run->out, "Runtime: %.3f\n", run->clock.seconds());
    std::fprintf(run->out, "number of discovered clusters: %d.\n", run->store.count);
    if (run->found == nullptr && !run->resultFile.commit()) {
        callError.print(run->out, "Error: %s: cannot write\n", run->args.resultfile);
        return false;
    }
    clustersOfLastRun = run->store.count;
    return true;
}

}  // namespace

// Arguments the run cannot work with: tables need at least one gene and condition,
// condition and position numbers are 16-bit, a window needs at least one member, a
// cluster at least one condition, and without a positive threshold a chain could take the
// same condition again and again.
bool validArguments(FILE* out, const ClusteringArguments& args) {
    const char* problem = nullptr;
    const char* name = nullptr;
    if (args.numGenes < 1) {
        name = "numGenes";
        problem = "must be at least 1";
    } else if (args.numConditions < 1 || args.numConditions > 32767) {
        name = "numConditions";
        problem = "must be between 1 and 32767";
    } else if (!(args.regthreshold > 0)) {
        name = "regthreshold";
        problem = "must be greater than 0";
    } else if (args.MinGene < 1) {
        name = "MinGene";
        problem = "must be at least 1";
    } else if (args.MinC < 1) {
        name = "MinC";
        problem = "must be at least 1";
    } else if (std::isnan(args.epsilon)) {
        name = "epsilon";
        problem = "must be a number";
    }
    if (problem != nullptr) callError.print(out, "Error: %s: %s\n", name, problem);
    return problem == nullptr;
}

// The call's own count when it gives one; else BELMISE_THREADS sets how many threads
// search, and without a positive number there, the machine's cores do.
int32_t searchThreads(int32_t threads) {
    if (threads >= 1) return std::min(threads, static_cast<int32_t>(maxSearchThreads));
    return static_cast<int32_t>(
        common::threadsFromEnvironment("BELMISE_THREADS", maxSearchThreads));
}

ClusteringArguments roundedArguments(const miners::RegClusterArguments& call) {
    return {call.numGenes,  call.numConditions, static_cast<float>(call.regthreshold),
            call.MinGene,   call.MinC,          static_cast<float>(call.epsilon),
            call.datafile,  call.resultfile,    call.threads,
            call.monitor};
}

bool runClustering(const ClusteringArguments& args, FILE* out, const ClusterSource* source) {
    printArguments(out, args);
    clustersOfLastRun = 0;
    if (args.monitor != nullptr) args.monitor->startProgress();
    RunContext run(args, out);
    if (!openResultFile(&run)) return false;
    return validArguments(out, args) && readMatrix(args, out, &run.matrix) &&
           searchAndReport(&run, source);
}

bool runInMemory(const ClusteringArguments& args, const double* values,
                 miners::RegClusterList* found, FILE* out) {
    printArguments(out, args);
    clustersOfLastRun = 0;
    if (args.monitor != nullptr) args.monitor->startProgress();
    bool done = false;
    FoundClusters kept;
    {
        RunContext run(args, out);
        run.found = &kept;
        if (validArguments(out, args)) {
            matrixFromValues(args, values, &run.matrix);
            done = searchAndReport(&run, nullptr);
        }
    }
    // The run's tables go back before the clusters take their full size.
    common::returnFreedMemory();
    if (done) unpackClusters(&kept, found);
    return done;
}

int32_t lastClusterCount() { return clustersOfLastRun; }

void clearClusterCount() { clustersOfLastRun = 0; }

}  // namespace belmise
