// The library's JNI entries, and the call behind getRegCluster for the drivers and tests,
// which make it with a JNIEnv of their own.
#pragma once

#include <jni.h>

namespace reg_cluster {

struct ClusterSource;

// Converts the path strings, prints the parameters and runs. Answers false when it
// rejected the call or its input (after printing why). Only one call runs at a time in a
// process; one that starts while another runs is refused. A source other than the search
// (a merge of shard traces) fills the run's store in the search's order.
bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile, const ClusterSource* source = nullptr);

bool clusterCallRunning();

}  // namespace reg_cluster

extern "C" {
JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject self, jstring datafile, jint numGenes, jint numConditions,
    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon, jstring resultfile);
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv* env, jobject self);
// Null when the last getRegCluster call ran, the error line that rejected it otherwise.
JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env, jclass type);
}
