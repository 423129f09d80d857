#include "reg_cluster/clustering_run.h"

#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reg_cluster/call_error.h"
#include "reg_cluster/cluster_store.h"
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
    FILE* resultOut;
    ExpressionMatrix matrix;
    ClusterStore store;
};

void printParameters(const ClusteringParameters& parameters) {
    std::printf("\n Current Parameter Setting of Reg-Cluster: \n");
    std::printf("datafile: %s \n", parameters.datafile);
    std::printf("#gene: %d \n", parameters.numGenes);
    std::printf("#condition: %d \n", parameters.numConditions);
    std::printf("regthreshold: %.2f \n", static_cast<double>(parameters.regthreshold));
    std::printf("MinGene: %d \n", parameters.MinGene);
    std::printf("MinC: %d \n", parameters.MinC);
    std::printf("epsilon: %.2f \n", static_cast<double>(parameters.epsilon));
}

double wallClockSeconds(const timeval& start, const timeval& end) {
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_usec / 1000 - start.tv_usec / 1000) / 1000.0;
}

// The result file starts with its header before anything else is read, so that a call
// that rejects its input leaves the header alone in it: a run that found no cluster.
bool openResultFile(ClusterRun* run) {
    run->resultOut = std::fopen(run->parameters.resultfile, "w");
    if (run->resultOut == nullptr) {
        printClusterError("Error: %s: cannot open for writing\n", run->parameters.resultfile);
        return false;
    }
    writeResultHeader(run->resultOut);
    return true;
}

void searchAndReport(ClusterRun* run, const timeval& start, const ClusterSource* source) {
    initClusterStore(&run->store, run->resultOut);
    if (source != nullptr)
        source->fillStore(run->parameters, run->matrix, &run->store, source->context);
    else
        searchFromRoot(run->parameters, run->matrix, &run->store, searchThreads());
    timeval end;
    gettimeofday(&end, nullptr);
    std::printf("Runtime: %.3f\n", wallClockSeconds(start, end));
    std::printf("number of discovered clusters: %d.\n", run->store.count);
    clustersOfLastRun = run->store.count;
}

}  // namespace

// Arguments the run cannot work with: tables need at least one gene and condition,
// condition and position numbers are 16-bit, a window needs at least one member, a
// cluster at least one condition, and without a positive threshold a chain could take the
// same condition again and again.
bool validParameters(const ClusteringParameters& parameters) {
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
    if (problem != nullptr) printClusterError("Error: %s: %s\n", name, problem);
    return problem == nullptr;
}

// BELMISE_THREADS sets how many threads search; without a positive number there, the
// machine's cores do.
int32_t searchThreads() {
    const char* setting = std::getenv("BELMISE_THREADS");
    char* end = nullptr;
    long threads = setting == nullptr ? 0 : std::strtol(setting, &end, 10);
    if (setting != nullptr && end != setting && *end == '\0' && threads >= 1)
        return static_cast<int32_t>(std::min(threads, maxSearchThreads));
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<int32_t>(std::clamp(cores, 1L, maxSearchThreads));
}

bool runClustering(const ClusteringParameters& parameters, const ClusterSource* source) {
    printParameters(parameters);
    clustersOfLastRun = 0;
    ClusterRun run{parameters, nullptr, ExpressionMatrix{}, ClusterStore{}};
    timeval start;
    gettimeofday(&start, nullptr);
    if (!openResultFile(&run)) return false;
    bool valid = validParameters(parameters) && readMatrix(parameters, &run.matrix);
    if (valid) searchAndReport(&run, start, source);
    std::fclose(run.resultOut);
    releaseMatrix(&run.matrix);
    releaseClusterStore(&run.store);
    return valid;
}

int32_t lastClusterCount() { return clustersOfLastRun; }

void clearClusterCount() { clustersOfLastRun = 0; }

}  // namespace reg_cluster
