/*
 * Exports the rule group miner's native methods to Java. Each mining export turns its jstring
 * paths into C strings through a PathStrings bound to the JNIEnv, packs them with the integer
 * parameters into miners::RuleGroupArguments, and hands them to the C++ API. The plain entry
 * prints to standard output, while the companion route logs to a file and can be watched through a
 * monitor handle. The handle exports create, cancel, read progress from and free such monitors,
 * and ruleGroupsError reports the last rejection.
 */
#include "quorant/jni_entry.h"

#include <cstdio>

#include "common/jni_path.h"
#include "common/monitor_handle.h"
#include "miners/call_monitor.h"
#include "quorant/call_error.h"
#include "quorant/cpp_api.h"

namespace quorant {

namespace {

// The plain host entry always appends its status block to this fixed name, since its Java
// signature carries no status path.
const char hostStatusFile[] = "status.tmp";

}  // namespace

bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue,
                            jstring ruleFile) {
    // The converted paths are used only while paths is still in scope, so the arguments must not
    // outlive this call.
    common::PathStrings paths(env);
    const char* data = paths.convert(datafile);
    const char* rules = paths.convert(ruleFile);
    miners::RuleGroupArguments args{data,     classlabel, support, pTrans,        nTrans,
                                    numItems, kValue,     rules,   hostStatusFile};
    // The returned flag reaches only C++ callers; the Java entry below drops it.
    return miners::mineRuleGroups(args, stdout);
}

namespace {

// The same call with every line it prints written to logFile (created or emptied) and the
// status block appended to statusFile, watched through the monitor when there is one. A log
// that cannot be opened rejects the call with an error line that is only kept.
bool constructTopKRulesLoggedCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                                  jint pTrans, jint nTrans, jint numItems, jint kValue,
                                  jstring ruleFile, jstring statusFile, jstring logFile,
                                  miners::CallMonitor* monitor) {
    common::PathStrings paths(env);
    const char* log = paths.convert(logFile);
    const char* status = paths.convert(statusFile);
    const char* data = paths.convert(datafile);
    const char* rules = paths.convert(ruleFile);
    // The monitor may be null, in which case the run is not watched and reports no progress.
    miners::RuleGroupArguments args{data,     classlabel, support, pTrans, nTrans,
                                    numItems, kValue,     rules,   status, monitor};
    return mineRuleGroupsLogged(args, log);
}

}  // namespace

bool callRunning() { return callGuard.running(); }

}  // namespace quorant

JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject, jstring datafile, jint classlabel, jint support, jint pTrans, jint nTrans,
    jint numItems, jint kValue, jstring ruleFile) {
    // The Java method returns void, so a host learns of a rejection only through the printed lines
    // or ruleGroupsError.
    quorant::constructTopKRulesCall(env, datafile, classlabel, support, pTrans, nTrans,
                                        numItems, kValue, ruleFile);
}

JNIEXPORT jboolean JNICALL Java_miners_NativeCalls_constructTopKRules(
    JNIEnv* env, jclass, jstring datafile, jint classlabel, jint support, jint pTrans, jint nTrans,
    jint numItems, jint kValue, jstring ruleFile, jstring statusFile, jstring logFile,
    jlong monitor) {
    // A monitor handle of 0 gives no monitor.
    bool done = quorant::constructTopKRulesLoggedCall(
        env, datafile, classlabel, support, pTrans, nTrans, numItems, kValue, ruleFile,
        statusFile, logFile, common::monitorOf(monitor));
    return done ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_miners_NativeCalls_newRuleGroupsMonitor(JNIEnv*, jclass) {
    return common::newMonitorHandle();
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_cancelRuleGroups(JNIEnv*, jclass, jlong monitor) {
    // The search reads the cancel flag before each entry it tries, so a running call stops at its
    // next entry rather than at once.
    common::monitorOf(monitor)->requestCancel();
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_ruleGroupsProgress(JNIEnv* env, jclass,
                                                                  jlong monitor,
                                                                  jlongArray counts) {
    common::readProgress(env, monitor, counts);
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_freeRuleGroupsMonitor(JNIEnv*, jclass,
                                                                     jlong monitor) {
    common::freeMonitorHandle(monitor);
}

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env, jclass) {
    const char* error = quorant::callError.line();
    // An empty error line means the last call ran and maps to Java null; any other line becomes a
    // new Java string.
    return error[0] == '\0' ? nullptr : env->NewStringUTF(error);
}
