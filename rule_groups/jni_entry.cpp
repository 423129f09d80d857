/*
 * The JNI entry for top-k rule group mining. A call is refused while another one runs. Otherwise
 * it clears the kept error line, converts the two Java path strings, prints the parameters and
 * runs runTopKMining, releasing each string it acquired afterwards. A second export hands the host
 * the kept error line as a Java string, or null.
 */
#include "rule_groups/jni_entry.h"

#include <cstdio>

#include "common/call_guard.h"
#include "rule_groups/call_error.h"
#include "rule_groups/topk_run.h"

namespace rule_groups {

std::atomic<bool> ruleCallRunning{false};

namespace {

// A null string, or a conversion that fails (leaving an OutOfMemoryError pending for the
// caller), gives no characters; the call then has nothing to run on.
const char* pathChars(JNIEnv* env, jstring path, const char* name) {
    // A null jstring is answered before GetStringUTFChars, which must not be given one.
    const char* chars = path == nullptr ? nullptr : env->GetStringUTFChars(path, nullptr);
    if (chars == nullptr) printRuleError("\nError: %s: cannot read the path string\n", name);
    return chars;
}

void releasePathChars(JNIEnv* env, jstring path, const char* chars) {
    if (chars != nullptr) env->ReleaseStringUTFChars(path, chars);
}

void printCallParameters(const TopKArguments& args) {
    std::printf("datafile: %s \n", args.datafile);
    std::printf("#classlabel: %d \n", args.classlabel);
    std::printf("#support: %d \n", args.support);
    std::printf("#pTrans: %d \n", args.pTrans);
    std::printf("#nTrans: %d \n", args.nTrans);
    std::printf("#numItems: %d \n", args.numItems);
    std::printf("#kValue: %d \n", args.kValue);
}

bool convertAndRun(JNIEnv* env, jstring datafile, jstring ruleFile, TopKArguments args) {
    // This banner has no newline; the first parameter line follows on the same line.
    std::printf("\n In C++, constructTopKRules");
    args.datafile = pathChars(env, datafile, "datafile");
    // Without datafile nothing has been acquired, so returning here needs no release.
    if (args.datafile == nullptr) return false;
    printCallParameters(args);
    // ruleFile is converted only after the parameters are printed, so a ruleFile that cannot be
    // read still has them shown.
    args.ruleFile = pathChars(env, ruleFile, "ruleFile");
    bool done = false;
    if (args.ruleFile != nullptr) {
        std::printf("ruleFile: %s \n", args.ruleFile);
        done = runTopKMining(args);
    }
    // Released in the reverse order of conversion. releasePathChars releases nothing for a
    // conversion that failed.
    releasePathChars(env, ruleFile, args.ruleFile);
    releasePathChars(env, datafile, args.datafile);
    return done;
}

}  // namespace

bool constructTopKRulesCall(JNIEnv* env, jstring datafile, jint classlabel, jint support,
                            jint pTrans, jint nTrans, jint numItems, jint kValue,
                            jstring ruleFile) {
    return common::runOneAtATime(ruleCallRunning, "constructTopKRules", [&] {
        clearRuleCallError();
        // Both paths start null. The fields after ruleFile in the initialiser are
        // value-initialised.
        TopKArguments args{nullptr, classlabel, support, pTrans, nTrans, numItems, kValue, nullptr};
        return convertAndRun(env, datafile, ruleFile, args);
    });
}

}  // namespace rule_groups

JNIEXPORT void JNICALL Java_classifiers_RCBTClassifier_constructTopKRules(
    JNIEnv* env, jobject, jstring datafile, jint classlabel, jint support, jint pTrans, jint nTrans,
    jint numItems, jint kValue, jstring ruleFile) {
    // The result is dropped here; a Java caller learns of a rejection through ruleGroupsError.
    rule_groups::constructTopKRulesCall(env, datafile, classlabel, support, pTrans, nTrans,
                                        numItems, kValue, ruleFile);
}

JNIEXPORT jstring JNICALL Java_miners_NativeOutcome_ruleGroupsError(JNIEnv* env, jclass) {
    const char* error = rule_groups::lastRuleCallError();
    // An empty line means the last call ran, so the answer is null; otherwise it is a new Java
    // string holding the line.
    return error[0] == '\0' ? nullptr : env->NewStringUTF(error);
}
