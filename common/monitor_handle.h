// The companion API's hold on a call monitor: a handle (the monitor's address as a jlong)
// made before a call, passed to it, read and stopped from a watching thread while the call
// runs, and freed after it. Each library's JNI entries wrap these under names of their own.
#pragma once

#include <jni.h>

#include <new>

#include "miners/call_monitor.h"

namespace common {

// 0 when no memory is left for one.
inline jlong newMonitorHandle() {
    return reinterpret_cast<jlong>(new (std::nothrow) miners::CallMonitor);
}

// The monitor of a handle; none for 0.
inline miners::CallMonitor* monitorOf(jlong handle) {
    return reinterpret_cast<miners::CallMonitor*>(handle);
}

// Writes done, total and found into the first three elements of into.
inline void readProgress(JNIEnv* env, jlong handle, jlongArray into) {
    miners::CallProgress now = monitorOf(handle)->progress();
    const jlong counts[3] = {now.done, now.total, now.found};
    env->SetLongArrayRegion(into, 0, 3, counts);
}

inline void freeMonitorHandle(jlong handle) { delete monitorOf(handle); }

}  // namespace common
