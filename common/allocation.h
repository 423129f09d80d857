// Allocation for a run's tables. Without memory a run can neither go on nor unwind usefully,
// so a failed allocation prints a message and ends the process. Both libraries allocate
// through these helpers and hold what they get in owners (Block) or in tables their memory
// unit releases.
#pragma once

#include <malloc.h>
#include <pthread.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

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

// Makes room for at least `needed` elements, growing by half, and keeps what the array
// holds.
template <typename T>
void reserveArray(T** array, size_t* allocated, size_t needed,
                  const OutOfMemory& failure = anyTable) {
    if (needed <= *allocated) return;
    size_t grown = *allocated < 16 ? 16 : *allocated;
    while (grown < needed) grown += grown / 2;
    *array = static_cast<T*>(reallocOrExit(*array, sizeof(T) * grown, failure));
    *allocated = grown;
}

// Hands the memory a finished call freed back to the system. In a JVM, an allocator heap the
// call's threads share with JVM threads keeps the JVM's blocks between those the call freed,
// so it cannot shrink, and the freed pages stayed resident: about 2.4 KB more per reg-cluster
// call on yeast_cc, though every block of the call was freed.
inline void returnFreedMemory() { malloc_trim(0); }

// Releases a table made by the helpers above and leaves its pointer empty.
template <typename T>
void freeTable(T*& table) {
    std::free(table);
    table = nullptr;
}

// The same for a table of rows, each row a block of its own.
template <typename T>
void freeRows(T**& table, size_t rows) {
    if (table == nullptr) return;
    for (size_t r = 0; r < rows; ++r) std::free(table[r]);
    std::free(table);
    table = nullptr;
}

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

// Makes room in the block for at least `needed` elements, growing by half, and keeps what it
// holds; *allocated counts the elements it has room for. For tables that grow as a run goes.
template <typename T>
void reserveBlock(Block<T>& block, size_t* allocated, size_t needed,
                  const OutOfMemory& failure = anyTable) {
    if (needed <= *allocated) return;
    T* array = block.release();
    reserveArray(&array, allocated, needed, failure);
    block.reset(array);
}

// A table of rows, each row a zeroed block of its own, owned as a whole: its rows go with it.
// Rows are reached as table[r][c], as with a plain table of row pointers.
template <typename T>
class RowTable {
public:
    RowTable() = default;
    RowTable(size_t rows, size_t columns, const OutOfMemory& failure = anyTable)
        : rows_(zeroAllocBlock<T*>(rows, failure)), rowCount_(rows) {
        for (size_t r = 0; r < rows; ++r) rows_[r] = zeroAllocArray<T>(columns, failure);
    }
    RowTable(RowTable&& other) noexcept
        : rows_(std::move(other.rows_)), rowCount_(std::exchange(other.rowCount_, 0)) {}
    RowTable& operator=(RowTable&& other) noexcept {
        freeRowBlocks();
        rows_ = std::move(other.rows_);
        rowCount_ = std::exchange(other.rowCount_, 0);
        return *this;
    }
    ~RowTable() { freeRowBlocks(); }

    T* operator[](size_t row) const { return rows_[row]; }
    T* const* rows() const { return rows_.get(); }
    size_t rowCount() const { return rowCount_; }
    bool made() const { return rows_ != nullptr; }

private:
    void freeRowBlocks() {
        for (size_t r = 0; rows_ != nullptr && r < rowCount_; ++r) std::free(rows_[r]);
    }

    Block<T*> rows_;
    size_t rowCount_ = 0;
};

}  // namespace common
