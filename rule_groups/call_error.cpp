/*
 * Keeps the error line of the call being rejected in one file-scope buffer: printRuleError fills
 * it, lastRuleCallError reads it and clearRuleCallError empties it.
 */
#include "rule_groups/call_error.h"

#include <cstdarg>

#include "common/error_line.h"

namespace rule_groups {

namespace {
char ruleCallError[common::keptErrorLineSize];
}

void printRuleError(FILE* out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    common::printAndKeepErrorLine(out, ruleCallError, format, args);
    va_end(args);
}

const char* lastRuleCallError() { return ruleCallError; }

void clearRuleCallError() { ruleCallError[0] = '\0'; }

}  // namespace rule_groups
