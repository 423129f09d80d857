#include "quorant/jni_entry.h"

#include <cstdio>

#include "common/file_owner.h"
#include "common/jni_path.h"
#include "common/monitor_handle.h"
#include "quorant/call_error.h"
#include "quorant/topk_run.h"

namespace quorant {

namespace {

const char hostStatusFile[] = "status.tmp";

bool reportPathString(FILE* out, const char* name) {
    callError.print(out, "\nError: %s: cannot read the path string\n", name);
    return false;
}

// The route both entries share, inside the call guard: the path strings converted, the
// parameters echoed and the run, every line printed on out.
bool convertAndRun(JNIEnv* env, jstring datafile, jstring ruleFile, TopKArguments args,
                   FILE* out) {
    callError.clear();
    std::fputs(callBanner, out);
    common::JniPath dataPath(env, datafile);
    if (!dataPath) return reportPathString(out, "datafile");
    args.datafile = dataPath.chars();
    printCallArguments(out, args);
    common::JniPath rulePath(env, ruleFile);
    if (!rulePath) return reportPathString(out, "ruleFile");
    args.ruleFile = rulePath.chars();
    return echoRuleFileAndRun(args, out);
}

}  // namespace

bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue,
                            jstring ruleFile) {
    TopKArguments args{nullptr, classlabel, support,  pTrans,
                       nTrans,  numItems,   kValue,   nullptr, hostStatusFile};
    return callGuard.run("constructTopKRules", stdout,
                         [&] { return convertAndRun(env, datafile, ruleFile, args, stdout); });
}

bool constructTopKRulesLoggedCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                                  jint pTrans, jint nTrans, jint numItems, jint kValue,
                                  jstring ruleFile, jstring statusFile, jstring logFile,
                                  miners::CallMonitor* monitor) {
    common::JniPath logPath(env, logFile);
    common::FileOwner log = logPath ? common::openFile(logPath.chars(), "w") : nullptr;
    return callGuard.run("constructTopKRules", log.get(), [&] {
        if (log == nullptr) {
            callError.clear();
            if (!logPath) return reportPathString(nullptr, "logFile");
            callError.print(nullptr, "Error: %s: cannot open for writing\n", logPath.chars());
            return false;
        }
        common::JniPath statusPath(env, statusFile);
        if (!statusPath) return reportPathString(log.get(), "statusFile");
        TopKArguments args{nullptr,  classlabel, support, pTrans,             nTrans,
                           numItems, kValue,     nullptr, statusPath.chars(), monitor};
        return convertAndRun(env, datafile, ruleFile, args, log.get());
    });
}

bool callRunning() { return callGuard.running(); }

}  // namespace quorant

JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject, jstring datafile, jint classlabel, jint support, jint pTrans, jint nTrans,
    jint numItems, jint kValue, jstring ruleFile) {
    quorant::constructTopKRulesCall(env, datafile, classlabel, support, pTrans, nTrans,
                                        numItems, kValue, ruleFile);
}

JNIEXPORT jboolean JNICALL Java_miners_NativeCalls_constructTopKRules(
    JNIEnv* env, jclass, jstring datafile, jint classlabel, jint support, jint pTrans, jint nTrans,
    jint numItems, jint kValue, jstring ruleFile, jstring statusFile, jstring logFile,
    jlong monitor) {
    bool done = quorant::constructTopKRulesLoggedCall(
        env, datafile, classlabel, support, pTrans, nTrans, numItems, kValue, ruleFile,
        statusFile, logFile, common::monitorOf(monitor));
    return done ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_miners_NativeCalls_newRuleGroupsMonitor(JNIEnv*, jclass) {
    return common::newMonitorHandle();
}

JNIEXPORT void JNICALL Java_miners_NativeCalls_cancelRuleGroups(JNIEnv*, jclass, jlong monitor) {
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
    return error[0] == '\0' ? nullptr : env->NewStringUTF(error);
}
