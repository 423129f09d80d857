#include "quorant/memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace quorant {

namespace {

// A written block keeps its whole size in front of it; from this size on it is mapped.
constexpr size_t mappedBlockMinimum = size_t{1} << 20;
constexpr size_t blockHeader = 16;

void* mapPopulated(size_t bytes) {
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return start == MAP_FAILED ? nullptr : start;
}

}  // namespace

void* allocWrittenBytes(size_t bytes) {
    size_t total = bytes + blockHeader;
    void* start = total >= mappedBlockMinimum ? mapPopulated(total) : std::malloc(total);
    *static_cast<size_t*>(common::presentOrExit(start, bytes, common::anyTable)) = total;
    return static_cast<char*>(start) + blockHeader;
}

void FreeWrittenBlock::operator()(void* block) const {
    char* start = static_cast<char*>(block) - blockHeader;
    size_t total = *reinterpret_cast<size_t*>(start);
    if (total >= mappedBlockMinimum) {
        munmap(start, total);
    } else {
        std::free(start);
    }
}

}  // namespace quorant
