// Process-wide state of one reg-cluster mining run, the JNI entries and the run itself.
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject self, jstring datafile, jint numGenes, jint numConditions,
    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon, jstring resultfile);
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv* env, jobject self);
}
