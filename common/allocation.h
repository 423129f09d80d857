// Allocation for a run's tables. Without memory a run can neither go on nor unwind usefully,
// so a failed allocation prints a message and ends the process. Both libraries allocate
// through these helpers and hold what they get in the owners below (Block, RowTable), which
// release it when they go.
#pragma once

#include <malloc.h>
#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace common {

// What a failed allocation prints on standard output, a format that may use the size asked
// for (%zu), and the exit status it ends the process with.
struct OutOfMemory {
    const char* message;
    int status;
};

constexpr OutOfMemory anyTable{"Error: cannot allocate memory with size %zu!\n", -1};

// The first thread that runs out prints its message and ends the process; a second one
// waits here for the end instead of printing too.
[[noreturn]] inline void exitOutOfMemory(const OutOfMemory& failure, size_t bytes) {
    static pthread_mutex_t exiting = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&exiting);
    std::printf(failure.message, bytes);
    std::fflush(stdout);
    std::exit(failure.status);
}

// An empty table still gets a block of its own, so a null pointer always means "not made".
inline void* presentOrExit(void* block, size_t bytes, const OutOfMemory& failure) {
    if (block == nullptr) exitOutOfMemory(failure, bytes);
    return block;
}

inline void* allocOrExit(size_t bytes, const OutOfMemory& failure = anyTable) {
    return presentOrExit(std::malloc(bytes > 0 ? bytes : 1), bytes, failure);
}

inline void* zeroAllocOrExit(size_t bytes, const OutOfMemory& failure = anyTable) {
    return presentOrExit(std::calloc(bytes > 0 ? bytes : 1, 1), bytes, failure);
}

// The block moved to one of the given size, its contents kept as far as they fit.
inline void* reallocOrExit(void* block, size_t bytes, const OutOfMemory& failure = anyTable) {
    return presentOrExit(std::realloc(block, bytes > 0 ? bytes : 1), bytes, failure);
}

template <typename T>
T* allocArray(size_t count, const OutOfMemory& failure = anyTable) {
    return static_cast<T*>(allocOrExit(sizeof(T) * count, failure));
}

template <typename T>
T* zeroAllocArray(size_t count, const OutOfMemory& failure = anyTable) {
    return static_cast<T*>(zeroAllocOrExit(sizeof(T) * count, failure));
}

// Hands the memory a finished call freed back to the system. In a JVM, an allocator heap the
// call's threads share with JVM threads keeps the JVM's blocks between those the call freed,
// so it cannot shrink, and the freed pages stayed resident: about 2.4 KB more per reg-cluster
// call on yeast_cc, though every block of the call was freed.
inline void returnFreedMemory() { malloc_trim(0); }

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

// A block of elements owned by the code that asked for it: freed when its owner goes.
template <typename T>
using Block = std::unique_ptr<T[], FreeBlock>;

template <typename T>
Block<T> allocBlock(size_t count, const OutOfMemory& failure = anyTable) {
    return Block<T>(allocArray<T>(count, failure));
}

template <typename T>
Block<T> zeroAllocBlock(size_t count, const OutOfMemory& failure = anyTable) {
    return Block<T>(zeroAllocArray<T>(count, failure));
}

// Moves the block to one of count elements, keeping its contents as far as they fit.
template <typename T>
void resizeBlock(Block<T>& block, size_t count, const OutOfMemory& failure = anyTable) {
    block.reset(static_cast<T*>(reallocOrExit(block.release(), sizeof(T) * count, failure)));
}

// Makes room in the block for at least `needed` elements, growing by half, and keeps what it
// holds; *allocated counts the elements it has room for. For tables that grow as a run goes.
template <typename T>
void reserveBlock(Block<T>& block, size_t* allocated, size_t needed,
                  const OutOfMemory& failure = anyTable) {
    if (needed <= *allocated) return;
    size_t grown = *allocated < 16 ? 16 : *allocated;
    while (grown < needed) grown += grown / 2;
    resizeBlock(block, grown, failure);
    *allocated = grown;
}

// Frees a table of rows, each row a block of its own: the rows made so far, then the table.
template <typename T>
struct FreeRows {
    size_t rowCount = 0;
    void operator()(T** rows) const {
        for (size_t r = 0; r < rowCount; ++r) std::free(rows[r]);
        std::free(rows);
    }
};

// A table of rows owned as a whole: every row it was given goes with it. Rows are reached
// as table[r][c], as with a plain table of row pointers.
template <typename T>
using RowTable = std::unique_ptr<T*[], FreeRows<T>>;

// A table of rows zeroed rows of columns entries.
template <typename T>
RowTable<T> zeroedRowTable(size_t rows, size_t columns, const OutOfMemory& failure = anyTable) {
    RowTable<T> table(zeroAllocArray<T*>(rows, failure), FreeRows<T>{rows});
    for (size_t r = 0; r < rows; ++r) table[r] = zeroAllocArray<T>(columns, failure);
    return table;
}

// A table of rows whose row pointers start empty, each row given a block as it is filled,
// so that a table declared larger than its input never gets the rows it does not use.
template <typename T>
RowTable<T> emptyRowTable(size_t rows, const OutOfMemory& failure = anyTable) {
    return RowTable<T>(zeroAllocArray<T*>(rows, failure), FreeRows<T>{rows});
}

}  // namespace common
