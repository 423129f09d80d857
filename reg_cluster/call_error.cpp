/*
 * Keeps the line that rejected the running call in one static buffer: printClusterError prints and
 * stores it, lastClusterCallError reads it back, and clearClusterCallError empties it.
 */
#include "reg_cluster/call_error.h"

#include <cstdarg>

#include "common/error_line.h"

namespace reg_cluster {

namespace {

char keptErrorLine[common::keptErrorLineSize];

}  // namespace

void printClusterError(FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    common::printAndKeepErrorLine(out, keptErrorLine, format, args);
    va_end(args);
}

const char* lastClusterCallError() { return keptErrorLine; }

// Ending the text at its first byte is enough to empty it; the rest of the buffer stays as it was.
void clearClusterCallError() { keptErrorLine[0] = '\0'; }

}  // namespace reg_cluster
