#include "reg_cluster/run_context.h"

JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv*, jobject, jstring, jint, jint, jdouble, jint, jint, jdouble, jstring) {}

JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv*, jobject) {
    return 0;
}
