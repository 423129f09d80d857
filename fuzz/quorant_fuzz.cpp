// Fuzz target for the rule group miner: every input is one full call of the JNI entry.
// Input: a first line with CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE (the driver's
// order), then the bytes of the transaction file.
#include "tests/common/minimal_jni_env.h"
#include "fuzz/fuzz_input.h"
#include "quorant/jni_entry.h"

static const char ruleFile[] = "rules.txt";

// Both outputs are appended to by every call; removing them keeps the folder from growing.
static void removeOutputs() {
    unlink("status.tmp");
    unlink(ruleFile);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchFolder(argc, argv, removeOutputs);
    return 0;
}

// The ranges keep one call to a few milliseconds and a little memory, yet each reaches one
// value below what the run accepts, so that the argument checks are fuzzed as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t dataStart = 0;
    ArgumentLine args = readArgumentLine(data, size, &dataStart);
    jint classlabel = integerArgument(args, 0, 1, INT32_MIN, INT32_MAX);
    jint support = integerArgument(args, 1, 2, -1, 64);
    jint pTrans = integerArgument(args, 2, 3, -1, 64);
    jint nTrans = integerArgument(args, 3, 3, -1, 64);
    jint numItems = integerArgument(args, 4, 10, -1, 512);
    jint kValue = integerArgument(args, 5, 2, -1, 8);
    writeDataFile(data + dataStart, size - dataStart);
    MinimalJniEnv jni;
    Java_classifiers_RCBTClassifier_constructTopKRules(
        jni.env(), nullptr, MinimalJniEnv::toJString(fuzzDataFile), classlabel, support, pTrans,
        nTrans, numItems, kValue, MinimalJniEnv::toJString(ruleFile));
    removeOutputs();
    return 0;
}
