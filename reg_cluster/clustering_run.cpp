#include "reg_cluster/clustering_run.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reg_cluster/call_error.h"
#include "common/file_owner.h"
#include "reg_cluster/cluster_store.h"
#include "reg_cluster/cluster_writer.h"
#include "reg_cluster/matrix_reader.h"
#include "reg_cluster/parallel_search.h"

namespace reg_cluster {

namespace {

constexpr long maxSearchThreads = 256;

// The one figure a run leaves behind for getNumberOfClusters.
int32_t clustersOfLastRun = 0;

// Everything one run owns; created by runClustering and released before it returns.
struct ClusterRun {
    const ClusteringParameters& parameters;
    FILE* out;
    common::FileOwner resultOut;
    ExpressionMatrix matrix;
    ClusterStore store;
};

void printParameters(FILE* out, const ClusteringParameters& parameters) {
    std::fprintf(out, "\n Current Parameter Setting of Reg-Cluster: \n");
    std::fprintf(out, "datafile: %s \n", parameters.datafile);
    std::fprintf(out, "#gene: %d \n", parameters.numGenes);
    std::fprintf(out, "#condition: %d \n", parameters.numConditions);
    std::fprintf(out, "regthreshold: %.2f \n", static_cast<double>(parameters.regthreshold));
    std::fprintf(out, "MinGene: %d \n", parameters.MinGene);
    std::fprintf(out, "MinC: %d \n", parameters.MinC);
    std::fprintf(out, "epsilon: %.2f \n", static_cast<double>(parameters.epsilon));
}

double wallClockSeconds(const timeval& start, const timeval& end) {
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_usec / 1000 - start.tv_usec / 1000) / 1000.0;
}

// The result file starts with its header before anything else is read, so that a call
// that rejects its input leaves the header alone in it: a run that found no cluster.
bool openResultFile(ClusterRun* run) {
    run->resultOut = common::openFile(run->parameters.resultfile, "w");
    if (run->resultOut == nullptr) {
        printClusterError(run->out, "Error: %s: cannot open for writing\n",
                          run->parameters.resultfile);
        return false;
    }
    writeResultHeader(run->resultOut.get());
    return true;
}

void searchAndReport(ClusterRun* run, const timeval& start, const ClusterSource* source) {
    initClusterStore(&run->store);
    ClusterWriter writer{run->out, run->resultOut.get()};
    if (source != nullptr)
        source->fillStore(run->parameters, run->matrix, &run->store, &writer, source->context);
    else
        searchFromRoot(run->parameters, run->matrix, &run->store, &writer,
                       searchThreads(run->parameters.threads));
    timeval end;
    gettimeofday(&end, nullptr);
    std::fprintf(run->out, "Runtime: %.3f\n", wallClockSeconds(start, end));
    std::fprintf(run->out, "number of discovered clusters: %d.\n", run->store.count);
    clustersOfLastRun = run->store.count;
}

}  // namespace

// Arguments the run cannot work with: tables need at least one gene and condition,
// condition and position numbers are 16-bit, a window needs at least one member, a
// cluster at least one condition, and without a positive threshold a chain could take the
// same condition again and again.
bool validParameters(FILE* out, const ClusteringParameters& parameters) {
    const char* problem = nullptr;
    const char* name = nullptr;
    if (parameters.numGenes < 1) {
        name = "numGenes";
        problem = "must be at least 1";
    } else if (parameters.numConditions < 1 || parameters.numConditions > 32767) {
        name = "numConditions";
        problem = "must be between 1 and 32767";
    } else if (!(parameters.regthreshold > 0)) {
        name = "regthreshold";
        problem = "must be greater than 0";
    } else if (parameters.MinGene < 1) {
        name = "MinGene";
        problem = "must be at least 1";
    } else if (parameters.MinC < 1) {
        name = "MinC";
        problem = "must be at least 1";
    } else if (std::isnan(parameters.epsilon)) {
        name = "epsilon";
        problem = "must be a number";
    }
    if (problem != nullptr) printClusterError(out, "Error: %s: %s\n", name, problem);
    return problem == nullptr;
}

// The call's own count when it gives one; else BELMISE_THREADS sets how many threads
// search, and without a positive number there, the machine's cores do.
int32_t searchThreads(int32_t threads) {
    if (threads >= 1) return std::min(threads, static_cast<int32_t>(maxSearchThreads));
    const char* setting = std::getenv("BELMISE_THREADS");
    char* end = nullptr;
    long fromSetting = setting == nullptr ? 0 : std::strtol(setting, &end, 10);
    if (setting != nullptr && end != setting && *end == '\0' && fromSetting >= 1)
        return static_cast<int32_t>(std::min(fromSetting, maxSearchThreads));
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int32_t>(std::clamp(cores, 1L, maxSearchThreads));
}

bool runClustering(const ClusteringParameters& parameters, FILE* out,
                   const ClusterSource* source) {
    printParameters(out, parameters);
    clustersOfLastRun = 0;
    ClusterRun run{parameters, out, nullptr, ExpressionMatrix{}, ClusterStore{}};
    timeval start;
    gettimeofday(&start, nullptr);
    if (!openResultFile(&run)) return false;
    bool valid = validParameters(out, parameters) && readMatrix(parameters, out, &run.matrix);
    if (valid) searchAndReport(&run, start, source);
    releaseMatrix(&run.matrix);
    releaseClusterStore(&run.store);
    return valid;
}

int32_t lastClusterCount() { return clustersOfLastRun; }

void clearClusterCount() { clustersOfLastRun = 0; }

}  // namespace reg_cluster
