// The library's JNI entries, and the calls behind them for the tests and the fuzzer, which
// make them with a JNIEnv of their own. Each converts the path strings and makes the one call
// of belmise/cpp_api.h.
#pragma once

#include <jni.h>

namespace belmise {

// Converts the path strings and makes the call, printing on standard output.
// Answers false when it rejected the call or its input (after printing why). Only one call
// runs at a time in a process; one that starts while another runs is refused.
bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile);

// Whether a call holds the guard now.
bool callRunning();

}  // namespace belmise

extern "C" {
JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject self, jstring datafile, jint numGenes, jint numConditions,
    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon, jstring resultfile);
// The companion API's quiet route: the same call, its printed lines in logFile, watched
// through the monitor of a handle from newRegClusterMonitor (none for 0).
JNIEXPORT jint JNICALL Java_miners_NativeCalls_getRegCluster(
    JNIEnv* env, jclass type, jstring datafile, jint numGenes, jint numConditions,
    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon, jstring resultFile,
    jint threads, jstring logFile, jlong monitor);
// The companion API's monitors of its calls (common/monitor_handle.h).
JNIEXPORT jlong JNICALL Java_miners_NativeCalls_newRegClusterMonitor(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_miners_NativeCalls_cancelRegCluster(JNIEnv* env, jclass type,
                                                                jlong monitor);
JNIEXPORT void JNICALL Java_miners_NativeCalls_regClusterProgress(JNIEnv* env, jclass type,
                                                                  jlong monitor,
                                                                  jlongArray counts);
JNIEXPORT void JNICALL Java_miners_NativeCalls_freeRegClusterMonitor(JNIEnv* env, jclass type,
                                                                     jlong monitor);
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv* env, jobject self);
// Null when the last getRegCluster call ran, the error line that rejected it otherwise.
JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass type);
}
