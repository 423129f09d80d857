/*
 * Keeps the process-wide call guard and one fixed buffer holding the last rejected call's error
 * line; printCallError fills that buffer through the shared print-and-keep helper, clearCallError
 * empties it and lastCallError returns it.
 */
#include "quorant/call_error.h"

#include <cstdarg>

#include "common/error_line.h"

namespace quorant {

common::CallGuard callGuard;

namespace {
char keptErrorLine[common::keptErrorLineSize];
}

void printCallError(FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    common::printAndKeepErrorLine(out, keptErrorLine, format, args);
    va_end(args);
}

const char* lastCallError() { return keptErrorLine; }

void clearCallError() { keptErrorLine[0] = '\0'; }

}  // namespace quorant
