#include "rule_groups/run_context.h"

#include <cstdlib>

RuleRunContext ruleRun;

JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile) {
    std::printf("\n In C++, constructTopKRules");
    const char* dataPath = env->GetStringUTFChars(datafile, nullptr);
    std::printf("datafile: %s \n", dataPath);
    std::printf("#classlabel: %d \n", classlabel);
    std::printf("#support: %d \n", support);
    std::printf("#pTrans: %d \n", pTrans);
    std::printf("#nTrans: %d \n", nTrans);
    std::printf("#numItems: %d \n", numItems);
    std::printf("#kValue: %d \n", kValue);
    const char* rulePath = env->GetStringUTFChars(ruleFile, nullptr);
    std::printf("ruleFile: %s \n", rulePath);
    ruleRun.classlabel = classlabel;
    ruleRun.support = support;
    ruleRun.pTrans = pTrans;
    ruleRun.ruleFile = rulePath;
    ruleRun.datafile = dataPath;
    ruleRun.nTrans = nTrans;
    ruleRun.numItems = numItems;
    ruleRun.kValue = kValue;
    runTopKMining();
    // The Java side may print too; our lines must reach the stream before it does.
    std::fflush(stdout);
    env->ReleaseStringUTFChars(ruleFile, rulePath);
    env->ReleaseStringUTFChars(datafile, dataPath);
}

void runTopKMining() { std::printf("Runtime: %.3f\n", 0.0); }
