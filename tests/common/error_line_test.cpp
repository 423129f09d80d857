#include "common/error_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string keep(const char* format, const char* argument) {
    char kept[common::keptErrorLineSize];
    auto printAndKeep = [&](const char* f, ...) {
        va_list args;
        va_start(args, f);
        common::printAndKeepErrorLine(nullptr, kept, f, args);
        va_end(args);
    };
    printAndKeep(format, argument);
    return kept;
}

TEST(ErrorLine, KeepsTheLineWithoutItsLineBreaks) {
    EXPECT_EQ(keep("\nError: %s: cannot read the path string\n", "datafile"),
              "Error: datafile: cannot read the path string");
}

// A cut never leaves half a character behind: a JNI string must be valid UTF-8.
TEST(ErrorLine, CutsAnOverlongLineAtACharacterBoundary) {
    std::string path(common::keptErrorLineSize - 11, 'a');
    path += "\xC3\xA9\xC3\xA9";  // the buffer ends inside the second two-byte character
    std::string kept = keep("Error: %s", path.c_str());
    EXPECT_EQ(kept, "Error: " + std::string(common::keptErrorLineSize - 11, 'a') + "\xC3\xA9");
}

}  // namespace
