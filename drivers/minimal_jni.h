// A JNIEnv of our own that offers the two string functions the libraries use, so that a
// driver can call a library's exported entry point exactly as the JVM would.
#pragma once

#include <jni.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class MinimalJniEnv {
public:
    MinimalJniEnv() : functions_(), env_() {
        functions_.GetStringUTFChars = getStringUTFChars;
        functions_.ReleaseStringUTFChars = releaseStringUTFChars;
        env_.functions = &functions_;
    }
    JNIEnv* env() { return &env_; }

    // A jstring of this env is the C string itself.
    static jstring toJString(const char* text) {
        return reinterpret_cast<jstring>(const_cast<char*>(text));
    }

private:
    static const char* JNICALL getStringUTFChars(JNIEnv*, jstring text, jboolean* isCopy) {
        if (isCopy != nullptr) *isCopy = JNI_FALSE;
        return reinterpret_cast<const char*>(text);
    }
    static void JNICALL releaseStringUTFChars(JNIEnv*, jstring, const char*) {}

    JNINativeInterface_ functions_;
    JNIEnv env_;
};

// Whole-string number parsing for the drivers' arguments.
inline bool parseInt(const char* text, jint* value) {
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = static_cast<jint>(parsed);
    return true;
}

inline bool parseDouble(const char* text, jdouble* value) {
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno == ERANGE) return false;
    *value = parsed;
    return true;
}

inline bool wantsHelp(int argc, char** argv) {
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

// A driver's way out before its call: asked for help, it prints the usage on standard output
// (status 0); given arguments that do not fit, on standard error (status 2). Answers -1 when
// the driver goes on to its call.
inline int usageExitStatus(int argc, char** argv, const char* usage, bool argumentsFit) {
    if (wantsHelp(argc, argv)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argumentsFit) return -1;
    std::fputs(usage, stderr);
    return 2;
}
