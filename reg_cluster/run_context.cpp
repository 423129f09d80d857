#include "reg_cluster/run_context.h"

#include <pthread.h>
#include <sys/time.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "common/error_line.h"

#include "reg_cluster/chain_search.h"
#include "reg_cluster/cluster_store.h"
#include "reg_cluster/matrix_reader.h"

ClusterRunContext clusterRun;
std::atomic<bool> clusterCallRunning{false};
static char clusterCallError[common::keptErrorLineSize];

void printClusterError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    common::printAndKeepErrorLine(clusterCallError, format, args);
    va_end(args);
}

const char* lastClusterCallError() { return clusterCallError; }

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass) {
    return clusterCallError[0] == '\0' ? nullptr : env->NewStringUTF(clusterCallError);
}

// A null string, or a conversion that fails (leaving an OutOfMemoryError pending for the
// caller), gives no characters; the call then has nothing to run on.
static const char* pathChars(JNIEnv* env, jstring path, const char* name) {
    const char* chars = path == nullptr ? nullptr : env->GetStringUTFChars(path, nullptr);
    if (chars == nullptr) printClusterError("\nError: %s: cannot read the path string\n", name);
    return chars;
}

static void releasePathChars(JNIEnv* env, jstring path, const char* chars) {
    if (chars != nullptr) env->ReleaseStringUTFChars(path, chars);
}

static void printCallParameters(const char* dataPath, jint numGenes, jint numConditions,
                                jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon) {
    std::printf("datafile: %s \n", dataPath);
    std::printf("#gene: %d \n", numGenes);
    std::printf("#condition: %d \n", numConditions);
    std::printf("regthreshold: %.2f \n", regthreshold);
    std::printf("MinGene: %d \n", MinGene);
    std::printf("MinC: %d \n", MinC);
    std::printf("epsilon: %.2f \n", epsilon);
}

static bool runCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                    jstring resultfile) {
    ClusterRunContext& run = clusterRun;
    std::printf("\n In C++, getRegCluster");
    const char* dataPath = pathChars(env, datafile, "datafile");
    const char* resultPath = nullptr;
    if (dataPath != nullptr) {
        printCallParameters(dataPath, numGenes, numConditions, regthreshold, MinGene, MinC,
                            epsilon);
        resultPath = pathChars(env, resultfile, "resultfile");
    }
    bool done = false;
    if (resultPath != nullptr) {
        std::printf("resultfile: %s \n", resultPath);
        run.regthreshold = static_cast<float>(regthreshold);
        run.epsilon = static_cast<float>(epsilon);
        run.numGenes = numGenes;
        run.numConditions = numConditions;
        run.MinGene = MinGene;
        run.MinC = MinC;
        run.datafile = dataPath;
        run.resultfile = resultPath;
        done = runClustering();
    } else {
        run.clusterCount = 0;
    }
    releasePathChars(env, resultfile, resultPath);
    releasePathChars(env, datafile, dataPath);
    return done;
}

bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile) {
    // The run state is process-wide: a call that overlapped a running one would corrupt it.
    if (clusterCallRunning.exchange(true)) {
        std::printf("\nError: getRegCluster: refused while another call is running\n");
        std::fflush(stdout);
        return false;
    }
    clusterCallError[0] = '\0';
    bool done = runCall(env, datafile, numGenes, numConditions, regthreshold, MinGene, MinC,
                        epsilon, resultfile);
    // The Java side may print too; our lines must reach the stream before it does.
    std::fflush(stdout);
    clusterCallRunning.store(false);
    return done;
}

JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultfile) {
    getRegClusterCall(env, datafile, numGenes, numConditions, regthreshold, MinGene, MinC, epsilon,
                      resultfile);
}

// While a run is in progress its count is still growing: there is no answer yet.
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv*, jobject) {
    if (clusterCallRunning.load()) {
        std::printf(
            "\nError: getNumberOfClusters: refused while a getRegCluster call is running\n");
        std::fflush(stdout);
        return -1;
    }
    return clusterRun.clusterCount;
}

static void printParameters() {
    const ClusterRunContext& run = clusterRun;
    std::printf("\n Current Parameter Setting of Reg-Cluster: \n");
    std::printf("datafile: %s \n", run.datafile);
    std::printf("#gene: %d \n", run.numGenes);
    std::printf("#condition: %d \n", run.numConditions);
    std::printf("regthreshold: %.2f \n", static_cast<double>(run.regthreshold));
    std::printf("MinGene: %d \n", run.MinGene);
    std::printf("MinC: %d \n", run.MinC);
    std::printf("epsilon: %.2f \n", static_cast<double>(run.epsilon));
}

// Arguments the run cannot work with: tables need at least one gene and condition,
// condition and position numbers are 16-bit, a window needs at least one member, a
// cluster at least one condition, and without a positive threshold a chain could take the
// same condition again and again.
static bool validParameters() {
    const ClusterRunContext& run = clusterRun;
    const char* problem = nullptr;
    const char* name = nullptr;
    if (run.numGenes < 1) {
        name = "numGenes";
        problem = "must be at least 1";
    } else if (run.numConditions < 1 || run.numConditions > 32767) {
        name = "numConditions";
        problem = "must be between 1 and 32767";
    } else if (!(run.regthreshold > 0)) {
        name = "regthreshold";
        problem = "must be greater than 0";
    } else if (run.MinGene < 1) {
        name = "MinGene";
        problem = "must be at least 1";
    } else if (run.MinC < 1) {
        name = "MinC";
        problem = "must be at least 1";
    } else if (std::isnan(run.epsilon)) {
        name = "epsilon";
        problem = "must be a number";
    }
    if (problem != nullptr) printClusterError("Error: %s: %s\n", name, problem);
    return problem == nullptr;
}

static double wallClockSeconds(const timeval& start, const timeval& end) {
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           static_cast<double>(end.tv_usec / 1000 - start.tv_usec / 1000) / 1000.0;
}

// The result file starts with its header before anything else is read, so that a call
// that rejects its input leaves the header alone in it: a run that found no cluster.
static bool openResultFile() {
    clusterRun.resultOut = std::fopen(clusterRun.resultfile, "w");
    if (clusterRun.resultOut == nullptr) {
        printClusterError("Error: %s: cannot open for writing\n", clusterRun.resultfile);
        return false;
    }
    writeResultHeader();
    return true;
}

int32_t* newRootMembers() {
    const ClusterRunContext& run = clusterRun;
    int32_t* members = static_cast<int32_t*>(allocOrExit(
        sizeof(int32_t) * (static_cast<size_t>(run.numGenes) + 1), "Error in mallocing", 1));
    members[0] = 0;
    for (int32_t g = 0; g < run.numGenes; ++g)
        if (run.geneRange[g] > 0) members[++members[0]] = g;
    return members;
}

static void closeResultFile() {
    std::fclose(clusterRun.resultOut);
    clusterRun.resultOut = nullptr;
}

// The search recurses once per chain condition, up to numConditions + 1 levels deep: with
// a small threshold and thousands of conditions that is more than the stack of a JVM thread
// (often 1 MB) holds. The search therefore runs on a thread of its own whose stack is sized
// for the deepest chain, while the caller waits; a level takes well under this many bytes,
// also in sanitizer builds.
constexpr size_t searchLevelBytes = 2048;
constexpr size_t searchBaseStackBytes = 1 << 20;

static void* searchFromRoot(void* rootMembers) {
    const auto* members = static_cast<const int32_t*>(rootMembers);
    int16_t rootChain[1] = {0};
    extendChain(members, members, rootChain);
    return nullptr;
}

// Without a thread of its own (none can be started) the search runs on the caller's stack.
static void searchOnOwnStack(int32_t* rootMembers) {
    size_t levels = static_cast<size_t>(clusterRun.numConditions) + 2;
    size_t stackBytes = levels * searchLevelBytes + searchBaseStackBytes;
    pthread_attr_t attributes;
    pthread_t search;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                  pthread_create(&search, &attributes, searchFromRoot, rootMembers) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started) {
        pthread_join(search, nullptr);
    } else {
        searchFromRoot(rootMembers);
    }
}

bool runClustering() {
    ClusterRunContext& run = clusterRun;
    printParameters();
    run.clusterCount = 0;
    timeval start;
    gettimeofday(&start, nullptr);
    if (!openResultFile()) return false;
    if (!validParameters() || !readMatrix()) {
        closeResultFile();
        return false;
    }
    initClusterStore();
    // At the root every gene of positive range is a candidate p-member and n-member at
    // once; the search only reads the lists, so one list serves as both.
    int32_t* rootMembers = newRootMembers();
    searchOnOwnStack(rootMembers);
    timeval end;
    gettimeofday(&end, nullptr);
    std::printf("Runtime: %.3f\n", wallClockSeconds(start, end));
    std::printf("number of discovered clusters: %d.\n", run.clusterCount);
    closeResultFile();
    std::free(rootMembers);
    releaseRunData();
    return true;
}

void releaseRunData() {
    releaseMatrix();
    releaseClusterStore();
}

// Without memory the run can neither go on nor unwind usefully: the process ends with the
// message of the table concerned.
static void* presentOrExit(void* block, const char* message, int status) {
    if (block == nullptr) {
        std::printf("%s", message);
        std::fflush(stdout);
        std::exit(status);
    }
    return block;
}

void* allocOrExit(size_t bytes, const char* message, int status) {
    return presentOrExit(std::malloc(bytes > 0 ? bytes : 1), message, status);
}

void* zeroAllocOrExit(size_t bytes, const char* message, int status) {
    return presentOrExit(std::calloc(bytes > 0 ? bytes : 1, 1), message, status);
}
