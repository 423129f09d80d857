// Files owned by the code that opened them: closed when their owner goes, on every path.
#pragma once

#include <cstdio>
#include <memory>

namespace common {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

using FileOwner = std::unique_ptr<FILE, FileCloser>;

// Closes the file now; false when what was written could not all reach it.
inline bool closeFile(FileOwner& file) { return std::fclose(file.release()) == 0; }

// Empty when the file cannot be opened; errno tells why.
inline FileOwner openFile(const char* path, const char* mode) {
    return FileOwner(std::fopen(path, mode));
}

}  // namespace common
