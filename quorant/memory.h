// Allocation for a run: blocks that end the process when memory runs out, held by owners that
// release them when they go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/allocation.h"

namespace quorant {

// Allocation that ends the process when memory runs out, through the helpers both libraries
// share; the run's tables print the size they asked for.
using common::allocBlock;
using common::Block;
using common::resizeBlock;
using common::zeroAllocBlock;

// Releases a block made by allocWrittenBlock.
struct FreeWrittenBlock {
    void operator()(void* block) const;
};

// A block its caller writes whole right away. A large one gets all its pages from the system
// in one go, far cheaper than a fault at each page's first touch.
template <typename T>
using WrittenBlock = std::unique_ptr<T[], FreeWrittenBlock>;

void* allocWrittenBytes(size_t bytes);

template <typename T>
WrittenBlock<T> allocWrittenBlock(size_t count) {
    return WrittenBlock<T>(static_cast<T*>(allocWrittenBytes(sizeof(T) * count)));
}

// A table of rows zeroed rows, each of columns entries, in one block, row pointers first;
// rows may trade places. A large zeroed block gets its pages from the system as they are
// first touched, so rows that are never written cost no memory.
template <typename T>
Block<T*> allocRowBlock(int32_t rows, int32_t columns) {
    size_t pointerBytes = sizeof(T*) * rows;
    size_t rowBytes = sizeof(T) * columns;
    Block<T*> table(static_cast<T**>(common::zeroAllocOrExit(pointerBytes + rowBytes * rows)));
    char* first = reinterpret_cast<char*>(table.get()) + pointerBytes;
    for (int32_t r = 0; r < rows; ++r) table[r] = reinterpret_cast<T*>(first + rowBytes * r);
    return table;
}

}  // namespace quorant
