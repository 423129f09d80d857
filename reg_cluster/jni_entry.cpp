#include "reg_cluster/jni_entry.h"

#include <atomic>
#include <cstdio>

#include "common/call_guard.h"
#include "reg_cluster/call_error.h"
#include "reg_cluster/clustering_run.h"

namespace reg_cluster {

namespace {

// The process holds one call at a time: its output would interleave with another's and
// its cluster count would be overwritten.
std::atomic<bool> callRunning{false};

// A null string, or a conversion that fails (leaving an OutOfMemoryError pending for the
// caller), gives no characters; the call then has nothing to run on.
const char* pathChars(JNIEnv* env, jstring path, const char* name) {
    const char* chars = path == nullptr ? nullptr : env->GetStringUTFChars(path, nullptr);
    if (chars == nullptr) printClusterError("\nError: %s: cannot read the path string\n", name);
    return chars;
}

void releasePathChars(JNIEnv* env, jstring path, const char* chars) {
    if (chars != nullptr) env->ReleaseStringUTFChars(path, chars);
}

// The arguments as the caller passed them, before the run rounds the decimals.
void printCallParameters(const char* dataPath, jint numGenes, jint numConditions,
                         jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon) {
    std::printf("datafile: %s \n", dataPath);
    std::printf("#gene: %d \n", numGenes);
    std::printf("#condition: %d \n", numConditions);
    std::printf("regthreshold: %.2f \n", regthreshold);
    std::printf("MinGene: %d \n", MinGene);
    std::printf("MinC: %d \n", MinC);
    std::printf("epsilon: %.2f \n", epsilon);
}

bool runCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
             jint MinGene, jint MinC, jdouble epsilon, jstring resultfile,
             const ClusterSource* source) {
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
        ClusteringParameters parameters{numGenes, numConditions, static_cast<float>(regthreshold),
                                        MinGene,  MinC,          static_cast<float>(epsilon),
                                        dataPath, resultPath};
        done = runClustering(parameters, source);
    } else {
        clearClusterCount();
    }
    releasePathChars(env, resultfile, resultPath);
    releasePathChars(env, datafile, dataPath);
    return done;
}

}  // namespace

bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile, const ClusterSource* source) {
    return common::runOneAtATime(callRunning, "getRegCluster", [&] {
        clearClusterCallError();
        return runCall(env, datafile, numGenes, numConditions, regthreshold, MinGene, MinC,
                       epsilon, resultfile, source);
    });
}

bool clusterCallRunning() { return callRunning.load(); }

}  // namespace reg_cluster

JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultfile) {
    reg_cluster::getRegClusterCall(env, datafile, numGenes, numConditions, regthreshold, MinGene,
                                   MinC, epsilon, resultfile);
}

// While a run is in progress its count is still growing: there is no answer yet.
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv*, jobject) {
    if (reg_cluster::clusterCallRunning()) {
        std::printf(
            "\nError: getNumberOfClusters: refused while a getRegCluster call is running\n");
        std::fflush(stdout);
        return -1;
    }
    return reg_cluster::lastClusterCount();
}

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass) {
    const char* line = reg_cluster::lastClusterCallError();
    return line[0] == '\0' ? nullptr : env->NewStringUTF(line);
}
