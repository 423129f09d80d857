// The JNI boundary of the rule group miner: the exported functions and the calls behind
// them, which the tests, the fuzzer and the benchmark make through a JNIEnv stand-in.
#pragma once

#include <jni.h>

extern "C" {
JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject self, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile);

// The companion API's quiet route: the same call, its printed lines in logFile, watched
// through the monitor of a handle from newRuleGroupsMonitor (none for 0).
JNIEXPORT jboolean JNICALL Java_miners_NativeCalls_constructTopKRules(
    JNIEnv* env, jclass type, jstring datafile, jint classlabel, jint support, jint pTrans,
    jint nTrans, jint numItems, jint kValue, jstring ruleFile, jstring statusFile,
    jstring logFile, jlong monitor);
// The companion API's monitors of its calls (common/monitor_handle.h).
JNIEXPORT jlong JNICALL Java_miners_NativeCalls_newRuleGroupsMonitor(JNIEnv* env, jclass type);
JNIEXPORT void JNICALL Java_miners_NativeCalls_cancelRuleGroups(JNIEnv* env, jclass type,
                                                                jlong monitor);
JNIEXPORT void JNICALL Java_miners_NativeCalls_ruleGroupsProgress(JNIEnv* env, jclass type,
                                                                  jlong monitor,
                                                                  jlongArray counts);
JNIEXPORT void JNICALL Java_miners_NativeCalls_freeRuleGroupsMonitor(JNIEnv* env, jclass type,
                                                                     jlong monitor);

// Answers a host why the last call was rejected: null when it ran, its error line otherwise.
JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env, jclass type);
}

namespace quorant {

// The call behind the host entry: converts the path strings and makes the C++ API's call
// (miners::mineRuleGroups), printing on standard output and appending the status block to
// "status.tmp". Answers false when it rejected the call or its input (after printing why).
// Only one call runs at a time in a process; one that starts while another runs is refused.
bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue, jstring ruleFile);

// Whether a call holds the guard now.
bool callRunning();

}  // namespace quorant
