// Stand-alone driver: one call of the rule group miner with the arguments of
// RCBTClassifier.constructTopKRules, in the same order, made as the JNI entry makes it.
// Exit status: 0 after a run, 1 when the call rejected its input, 2 for a usage error.
#include "drivers/minimal_jni.h"
#include "rule_groups/jni_entry.h"

static const char usage[] =
    "usage: quorant-run DATAFILE CLASSLABEL SUPPORT PTRANS NTRANS NUMITEMS KVALUE RULEFILE\n"
    "Mines the top-k covering rule groups of every row of class CLASSLABEL in DATAFILE,\n"
    "appends them to RULEFILE and a summary to status.tmp in the working directory.\n";

int main(int argc, char** argv) {
    jint numbers[6];
    bool numeric = argc == 9;
    for (int i = 0; numeric && i < 6; ++i) numeric = parseInt(argv[2 + i], &numbers[i]);
    int usageStatus = usageExitStatus(argc, argv, usage, numeric);
    if (usageStatus >= 0) return usageStatus;
    MinimalJniEnv jni;
    bool done = rule_groups::constructTopKRulesCall(
        jni.env(), MinimalJniEnv::toJString(argv[1]), numbers[0], numbers[1], numbers[2],
        numbers[3], numbers[4], numbers[5], MinimalJniEnv::toJString(argv[8]));
    return done ? 0 : 1;
}
