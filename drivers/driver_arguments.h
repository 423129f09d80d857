// The drivers' command-line arguments: whole-string numbers and the usage exit.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Whole-string number parsing for the drivers' arguments.
inline bool parseInt(const char* text, int* value) {
    char* end = nullptr;
    errno = 0;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

inline bool parseDouble(const char* text, double* value) {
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
