// A JNIEnv of our own that offers the two string functions the libraries use, so that a
// test, fuzzer or benchmark can call a library's exported entry point exactly as the JVM would.
#pragma once

#include <jni.h>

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
