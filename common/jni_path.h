// A path string handed over by the JVM, as characters for the length of a call. Only the
// JNI entries include this.
#pragma once

#include <jni.h>

#include <deque>

namespace common {

// A null string, or a conversion that fails (leaving an OutOfMemoryError pending for the
// caller), gives no characters; the call then has nothing to run on.
class JniPath {
public:
    JniPath(JNIEnv* env, jstring path)
        : env_(env),
          path_(path),
          chars_(path == nullptr ? nullptr : env->GetStringUTFChars(path, nullptr)) {}
    ~JniPath() {
        if (chars_ != nullptr) env_->ReleaseStringUTFChars(path_, chars_);
    }
    JniPath(const JniPath&) = delete;
    JniPath& operator=(const JniPath&) = delete;

    const char* chars() const { return chars_; }
    explicit operator bool() const { return chars_ != nullptr; }

private:
    JNIEnv* env_;
    jstring path_;
    const char* chars_;
};

// The path strings of one call, converted in the order the call echoes them and held for
// its length. Once one gives no characters the later ones are not asked for, as a failed
// conversion leaves an exception pending; the call then rejects the first missing path.
class PathStrings {
public:
    explicit PathStrings(JNIEnv* env) : env_(env) {}

    const char* convert(jstring path) {
        if (failed_) return nullptr;
        const char* chars = paths_.emplace_back(env_, path).chars();
        failed_ = chars == nullptr;
        return chars;
    }

private:
    JNIEnv* env_;
    std::deque<JniPath> paths_;
    bool failed_ = false;
};

}  // namespace common
