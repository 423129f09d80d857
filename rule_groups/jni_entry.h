// The JNI boundary of the rule group miner: the two exported functions and the call behind
// the first, which the drivers make through a JNIEnv stand-in.
#pragma once

#include <jni.h>

#include <atomic>

extern "C" JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject self, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile);

// Answers a host why the last call was rejected: null when it ran, its error line otherwise.
extern "C" JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env,
                                                                               jclass type);

namespace rule_groups {

// The call behind the JNI entry: converts the path strings, prints the parameters and runs.
// Answers false when it rejected the call or its input (after printing why). Only one call
// runs at a time in a process; one that starts while another runs is refused.
bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue, jstring ruleFile);
extern std::atomic<bool> ruleCallRunning;

}  // namespace rule_groups
