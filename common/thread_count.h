// How many threads a library's parallel work runs on when the caller names no number.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace common {

// A whole number of at least 1 in the environment variable; without one there, the machine's
// cores. Never more than most.
inline long threadsFromEnvironment(const char* variable, long most) {
    const char* setting = std::getenv(variable);
    char* end = nullptr;
    long fromSetting = setting == nullptr ? 0 : std::strtol(setting, &end, 10);
    if (setting != nullptr && end != setting && *end == '\0' && fromSetting >= 1)
        return std::min(fromSetting, most);
    return std::clamp(sysconf(_SC_NPROCESSORS_ONLN), 1L, most);
}

}  // namespace common
