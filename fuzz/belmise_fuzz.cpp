// Fuzz target for the reg-cluster miner: every input is one full call of the JNI entry.
// Input: a first line with NUMGENES NUMCONDITIONS REGTHRESHOLD MINGENE MINC EPSILON (the
// driver's order), then the bytes of the expression matrix file.
#include "tests/common/minimal_jni_env.h"
#include "fuzz/fuzz_input.h"
#include "belmise/jni_entry.h"

static const char resultFile[] = "result.txt";

static void removeOutputs() { unlink(resultFile); }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchFolder(argc, argv, removeOutputs);
    return 0;
}

// A small threshold lets chains take many short steps and the search grow without bound in
// practice, so a positive one is raised; NaN and values not above 0 pass unchanged, since
// the run must reject them.
static jdouble regulationThreshold(const ArgumentLine& args) {
    double value = decimalArgument(args, 2, 0.2);
    return value > 0 && value < 0.1 ? 0.1 : value;
}

// The ranges keep one call to a few milliseconds and a little memory, yet each reaches one
// value below what the run accepts, so that the argument checks are fuzzed as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t dataStart = 0;
    ArgumentLine args = readArgumentLine(data, size, &dataStart);
    jint numGenes = integerArgument(args, 0, 4, -1, 64);
    jint numConditions = integerArgument(args, 1, 4, -1, 12);
    jdouble regthreshold = regulationThreshold(args);
    jint minGene = integerArgument(args, 3, 2, -1, 16);
    jint minC = integerArgument(args, 4, 2, -1, 16);
    jdouble epsilon = decimalArgument(args, 5, 0.5);
    writeDataFile(data + dataStart, size - dataStart);
    MinimalJniEnv jni;
    Java_clusterers_RegClusterer_getRegCluster(
        jni.env(), nullptr, MinimalJniEnv::toJString(fuzzDataFile), numGenes, numConditions,
        regthreshold, minGene, minC, epsilon, MinimalJniEnv::toJString(resultFile));
    removeOutputs();
    return 0;
}
