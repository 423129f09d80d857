// Process-wide state of one reg-cluster mining run, the JNI entries and the run itself.
#pragma once

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct GeneRegulationIndex;
struct ClusterEntry;

struct ClusterRunContext {
    // Parameters of the call.
    int32_t numGenes;
    int32_t numConditions;
    float regthreshold;
    int32_t MinGene;
    int32_t MinC;
    float epsilon;
    const char* datafile;
    const char* resultfile;

    FILE* resultOut;

    // The matrix and its per-gene tables, numGenes entries each.
    float** ETB;  // rows of numConditions values
    float* geneRange;
    GeneRegulationIndex* TB;
    float* BaseDif;  // numGenes + 2 entries: v(c2) - v(c1) of the current chain

    // The cluster store.
    ClusterEntry* CList;
    int32_t* COrder;        // CList entry numbers by ascending cluster size
    int32_t storeCapacity;  // clusters the store takes before it is full
    int32_t clusterCount;
};

extern ClusterRunContext clusterRun;

extern "C" {
JNIEXPORT void JNICALL Java_clusterers_RegClusterer_getRegCluster(
    JNIEnv* env, jobject self, jstring datafile, jint numGenes, jint numConditions,
    jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon, jstring resultfile);
JNIEXPORT jint JNICALL Java_clusterers_RegClusterer_getNumberOfClusters(JNIEnv* env, jobject self);
}

// The call behind the getRegCluster entry: converts the path strings, prints the parameters
// and runs. Answers false when it rejected the call or its input (after printing why). Only
// one call runs at a time in a process; one that starts while another runs is refused.
bool getRegClusterCall(JNIEnv* env, jstring datafile, jint numGenes, jint numConditions,
                       jdouble regthreshold, jint MinGene, jint MinC, jdouble epsilon,
                       jstring resultfile);
extern std::atomic<bool> clusterCallRunning;

// Prints an "Error: ..." line and keeps it as the reason the running call was rejected.
void printClusterError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error line that rejected the last getRegCluster call, or an empty text when it ran.
const char* lastClusterCallError();
// Answers the same to a host: null when the last call ran, its error line otherwise.
extern "C" JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_regClusterError(JNIEnv* env,
                                                                             jclass type);

// One run over the parameters in clusterRun; answers false when the input was rejected.
bool runClustering();
void releaseRunData();

// The root node's member list: every gene of positive range, in gene order.
int32_t* newRootMembers();

// Allocation that ends the process with the given message and status when memory runs out.
void* allocOrExit(size_t bytes, const char* message, int status);
void* zeroAllocOrExit(size_t bytes, const char* message, int status);
