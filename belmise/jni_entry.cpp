#include "belmise/jni_entry.h"

#include <cstdio>

#include "common/jni_path.h"
#include "common/monitor_handle.h"
#include "miners/call_monitor.h"
#include "belmise/call_error.h"
#include "belmise/cpp_api.h"

namespace belmise {

bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile) {
    common::PathStrings paths(env);
    const char* data = paths.convert(datafile);
    const char* result = paths.convert(resultfile);
    miners::RegClusterArguments args{data, numGenes, numConditions, regthreshold, MinGene,
                                     MinC, epsilon,  result,        0,            nullptr};
    return callRegClusters(args, stdout) >= 0;
}

namespace {

// The same call with every line it prints written to logFile (created or emptied), searching
// on `threads` threads when that is positive and watched through the monitor when there is
// one. Answers the cluster count, or -1 when it rejected the call or was cancelled; a log
// that cannot be opened rejects it with an error line that is only kept.
jint getRegClusterLoggedCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                             jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                             jstring resultfile, jint threads, jstring logFile,
                             miners::CallMonitor* monitor) {
    common::PathStrings paths(env);
    const char* log = paths.convert(logFile);
    const char* data = paths.convert(datafile);
    const char* result = paths.convert(resultfile);
    miners::RegClusterArguments args{data, numGenes, numConditions, regthreshold, MinGene,
                                     MinC, epsilon,  result,        threads,      monitor};
    return callRegClustersLogged(args, log);
}

}  // namespace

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
    const char* line = belmise::callError.line();
    return line[0] == '\0' ? nullptr : env->NewStringUTF(line);
}
