// The error line that rejected a library's last call, kept for the host to read back. Each
// library holds its own instance, so that two libraries linked into one module keep their
// lines apart.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "common/error_line.h"

namespace common {

class CallError {
public:
    // Prints an "Error: ..." line on the call's output (none: only keeps it) and keeps it as
    // the reason the running call was rejected.
    void print(FILE* out, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        va_list args;
        va_start(args, format);
        printAndKeepErrorLine(out, kept_, format, args);
        va_end(args);
    }

    // The kept line, or an empty text when the last call ran.
    const char* line() const { return kept_; }

    // Forgets the last call's line as a new call starts.
    void clear() { kept_[0] = '\0'; }

private:
    char kept_[keptErrorLineSize] = {};
};

}  // namespace common
