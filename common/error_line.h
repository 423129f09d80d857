// Error lines a host can read back: each library keeps the text of the error line that
// rejected its last call, so that a caller can raise it as an exception of its own.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace common {

constexpr size_t keptErrorLineSize = 4096;

// Prints the line on out (none: only keeps it) and keeps it without the line breaks around it. A
// line too long for the buffer loses its last, maybe partial, UTF-8 character too, so that
// the kept text stays valid for a JNI string.
inline void printAndKeepErrorLine(FILE* out, char (&kept)[keptErrorLineSize], const char* format,
                                  va_list args) {
    va_list forKeeping;
    va_copy(forKeeping, args);
    if (out != nullptr) std::vfprintf(out, format, args);
    char line[keptErrorLineSize];
    int length = std::vsnprintf(line, sizeof line, format, forKeeping);
    va_end(forKeeping);
    size_t end = length < 0 ? 0 : std::strlen(line);
    if (static_cast<size_t>(length) >= sizeof line) {
        while (end > 0 && (static_cast<unsigned char>(line[end - 1]) & 0xC0) == 0x80) --end;
        if (end > 0 && static_cast<unsigned char>(line[end - 1]) >= 0xC0) --end;
    }
    while (end > 0 && line[end - 1] == '\n') --end;
    size_t start = 0;
    while (start < end && line[start] == '\n') ++start;
    std::memcpy(kept, line + start, end - start);
    kept[end - start] = '\0';
}

}  // namespace common
