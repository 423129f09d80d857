#include "belmise/jni_entry.h"

#include <cstdio>

#include "common/file_owner.h"
#include "common/jni_path.h"
#include "common/monitor_handle.h"
#include "belmise/call_error.h"
#include "belmise/clustering_run.h"

namespace belmise {

namespace {

bool reportPathString(FILE* out, const char* name) {
    printCallError(out, "\nError: %s: cannot read the path string\n", name);
    clearClusterCount();
    return false;
}

// The route both entries share, inside the call guard: the path strings converted, the
// parameters echoed and the run, every line printed on out.
bool convertAndRun(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                   jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                   jstring resultfile, jint threads, miners::CallMonitor* monitor, FILE* out) {
    clearCallError();
    std::fputs(callBanner, out);
    common::JniPath dataPath(env, datafile);
    if (!dataPath) return reportPathString(out, "datafile");
    CallArguments call{dataPath.chars(), numGenes, numConditions, regthreshold, MinGene,
                       MinC,             epsilon,  nullptr,       threads,      monitor};
    printCallArguments(out, call);
    common::JniPath resultPath(env, resultfile);
    if (!resultPath) return reportPathString(out, "resultfile");
    call.resultfile = resultPath.chars();
    return echoResultFileAndRun(call, out);
}

}  // namespace

bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile) {
    return callGuard.run("getRegCluster", stdout, [&] {
        return convertAndRun(env, datafile, numGenes, numConditions, regthreshold, MinGene, MinC,
                             epsilon, resultfile, 0, nullptr, stdout);
    });
}

jint getRegClusterLoggedCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                             jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                             jstring resultfile, jint threads, jstring logFile,
                             miners::CallMonitor* monitor) {
    common::JniPath logPath(env, logFile);
    common::FileOwner log = logPath ? common::openFile(logPath.chars(), "w") : nullptr;
    jint count = -1;
    callGuard.run("getRegCluster", log.get(), [&] {
        if (log == nullptr) {
            clearCallError();
            if (!logPath) return reportPathString(nullptr, "logFile");
            printCallError(nullptr, "Error: %s: cannot open for writing\n", logPath.chars());
            clearClusterCount();
            return false;
        }
        bool done = convertAndRun(env, datafile, numGenes, numConditions, regthreshold, MinGene,
                                  MinC, epsilon, resultfile, threads, monitor, log.get());
        if (done) count = lastClusterCount();
        return done;
    });
    return count;
}

bool callRunning() { return callGuard.running(); }

}  // namespace belmise

JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultfile) {
    belmise::getRegClusterCall(env, datafile, numGenes, numConditions, regthreshold, MinGene,
                                   MinC, epsilon, resultfile);
}

JNIEXPORT jint JNICALL Java_miners_NativeCalls_getRegCluster(
    JNIEnv* env, jclass, jstring datafile, jint numGenes, jint numConditions, jdouble regthreshold,
    jint MinGene, jint MinC, jdouble epsilon, jstring resultFile, jint threads, jstring logFile,
    jlong monitor) {
    return belmise::getRegClusterLoggedCall(env, datafile, numGenes, numConditions,
                                                regthreshold, MinGene, MinC, epsilon, resultFile,
                                                threads, logFile, common::monitorOf(monitor));
}

JNIEXPORT jlong JNICALL Java_miners_NativeCalls_newRegClusterMonitor(JNIEnv*, jclass) {
    return common::newMonitorHandle();
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_cancelRegCluster(JNIEnv*, jclass, jlong monitor) {
    common::monitorOf(monitor)->requestCancel();
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_regClusterProgress(JNIEnv* env, jclass,
                                                                  jlong monitor,
                                                                  jlongArray counts) {
    common::readProgress(env, monitor, counts);
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_freeRegClusterMonitor(JNIEnv*, jclass,
                                                                     jlong monitor) {
    common::freeMonitorHandle(monitor);
}

// While a run is in progress its count is still growing: there is no answer yet.
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv*, jobject) {
    if (belmise::callRunning()) {
        std::printf(
            "\nError: getNumberOfClusters: refused while a getRegCluster call is running\n");
        std::fflush(stdout);
        return -1;
    }
    return belmise::lastClusterCount();
}

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass) {
    const char* line = belmise::lastCallError();
    return line[0] == '\0' ? nullptr : env->NewStringUTF(line);
}
