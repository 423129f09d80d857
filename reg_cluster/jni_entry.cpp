/*
 * Turns the Java calls into clustering runs and answers the queries made between runs. Both
 * getRegCluster entries pass through one process-wide call guard into convertAndRun. That function
 * clears the last error line, converts the two path strings, echoes the parameters and hands them
 * to runClustering. The logged entry also opens its own log file and answers the cluster count, or
 * -1. getNumberOfClusters reads the count the last run left and refuses while the guard reports a
 * call running; regClusterError hands back the last error line.
 */
#include "reg_cluster/jni_entry.h"

#include <cstdio>

#include "common/call_guard.h"
#include "common/file_owner.h"
#include "common/jni_path.h"
#include "reg_cluster/call_error.h"
#include "reg_cluster/clustering_run.h"

namespace reg_cluster {

namespace {

// One guard serves every entry, so the plain and the logged call exclude each other and
// getNumberOfClusters can see either one running.
common::CallGuard callGuard;

bool reportPathString(FILE* out, const char* name) {
    printClusterError(out, "\nError: %s: cannot read the path string\n", name);
    // Clearing the count makes lastClusterCount answer 0 after a call rejected for its path, not
    // the count of an earlier run.
    clearClusterCount();
    return false;
}

// The arguments as the caller passed them, before the run rounds the decimals.
void printCallParameters(FILE* out, const char* dataPath, jint numGenes, jint numConditions,
                         jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon) {
    std::fprintf(out, "datafile: %s \n", dataPath);
    std::fprintf(out, "#gene: %d \n", numGenes);
    std::fprintf(out, "#condition: %d \n", numConditions);
    std::fprintf(out, "regthreshold: %.2f \n", regthreshold);
    std::fprintf(out, "MinGene: %d \n", MinGene);
    std::fprintf(out, "MinC: %d \n", MinC);
    std::fprintf(out, "epsilon: %.2f \n", epsilon);
}

// The route both entries share, inside the call guard: the path strings converted, the
// parameters echoed and the run, every line printed on out.
bool convertAndRun(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                   jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                   jstring resultfile, jint threads, FILE* out,
                   const ClusterSource* source = nullptr) {
    // Cleared before any check, so a line from an earlier rejected call does not stand for this
    // one.
    clearClusterCallError();
    std::fprintf(out, "\n In C++, getRegCluster");
    common::JniPath dataPath(env, datafile);
    if (!dataPath) return reportPathString(out, "datafile");
    printCallParameters(out, dataPath.chars(), numGenes, numConditions, regthreshold, MinGene,
                        MinC, epsilon);
    common::JniPath resultPath(env, resultfile);
    if (!resultPath) return reportPathString(out, "resultfile");
    std::fprintf(out, "resultfile: %s \n", resultPath.chars());
    // The parameters point into dataPath and resultPath, which own the converted strings, so
    // runClustering must finish before those go out of scope at return.
    ClusteringParameters parameters{numGenes,
                                    numConditions,
                                    static_cast<float>(regthreshold),
                                    MinGene,
                                    MinC,
                                    static_cast<float>(epsilon),
                                    dataPath.chars(),
                                    resultPath.chars(),
                                    threads};
    return runClustering(parameters, out, source);
}

}  // namespace

bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile, const ClusterSource* source) {
    return callGuard.run("getRegCluster", stdout, [&] {
        // A thread count of 0 leaves the choice to searchThreads: BELMISE_THREADS, else the
        // machine's cores.
        return convertAndRun(env, datafile, numGenes, numConditions, regthreshold, MinGene, MinC,
                             epsilon, resultfile, 0, stdout, source);
    });
}

jint getRegClusterLoggedCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                             jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                             jstring resultfile, jint threads, jstring logFile) {
    common::JniPath logPath(env, logFile);
    // The log is opened only when its path converted; otherwise log stays null and the guard gets
    // no output file.
    common::FileOwner log = logPath ? common::openFile(logPath.chars(), "w") : nullptr;
    // Stays -1 for a refused call, a log that failed and any rejected run; only a completed run
    // sets it.
    jint count = -1;
    callGuard.run("getRegCluster", log.get(), [&] {
        if (log == nullptr) {
            clearClusterCallError();
            // Either failure is reported with a null out and clears the count, as a path failure
            // in convertAndRun does.
            if (!logPath) return reportPathString(nullptr, "logFile");
            printClusterError(nullptr, "Error: %s: cannot open for writing\n", logPath.chars());
            clearClusterCount();
            return false;
        }
        // No source is passed, so this entry always searches from the root with the caller's
        // thread count.
        bool done = convertAndRun(env, datafile, numGenes, numConditions, regthreshold, MinGene,
                                  MinC, epsilon, resultfile, threads, log.get());
        if (done) count = lastClusterCount();
        return done;
    });
    return count;
}

bool clusterCallRunning() { return callGuard.running(); }

}  // namespace reg_cluster

JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultfile) {
    // The bool answer is dropped; the caller can see a rejection through regClusterError.
    reg_cluster::getRegClusterCall(env, datafile, numGenes, numConditions, regthreshold, MinGene,
                                   MinC, epsilon, resultfile);
}

JNIEXPORT jint JNICALL Java_miners_NativeCalls_getRegCluster(
    JNIEnv* env, jclass, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultFile, jint threads, jstring logFile) {
    return reg_cluster::getRegClusterLoggedCall(env, datafile, numGenes, numConditions,
                                                regthreshold, MinGene, MinC, epsilon, resultFile,
                                                threads, logFile);
}

// While a run is in progress its count is still growing: there is no answer yet.
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv*, jobject) {
    if (reg_cluster::clusterCallRunning()) {
        std::printf(
            "\nError: getNumberOfClusters: refused while a getRegCluster call is running\n");
        // Flushed so the refusal shows before -1 is returned.
        std::fflush(stdout);
        return -1;
    }
    return reg_cluster::lastClusterCount();
}

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass) {
    const char* line = reg_cluster::lastClusterCallError();
    // An empty line means the last call was not rejected, and the caller gets null.
    return line[0] == '\0' ? nullptr : env->NewStringUTF(line);
}
