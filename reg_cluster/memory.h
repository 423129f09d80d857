// Allocation for the run's tables, through the helpers both libraries share: a failed
// allocation prints the message of the table concerned and ends the process with its status.
// Every table has an owner that releases it: a Block, the row blocks below, or an array of
// records that own blocks of their own.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>

#include "common/allocation.h"

namespace reg_cluster {

using common::allocArray;
using common::allocBlock;
using common::Block;
using common::reserveBlock;
using common::zeroAllocArray;
using common::zeroAllocBlock;

// A table of rows whose row pointers start empty and whose rows are made one by one as
// they are filled, so that a table declared larger than its input never gets the rows it
// does not use; every row made goes with the table. Rows are reached as table[r][c].
template <typename T>
struct FreeRowBlocks {
    size_t rowCount;
    void operator()(T** rows) const {
        for (size_t r = 0; r < rowCount; ++r) std::free(rows[r]);
        std::free(rows);
    }
};

template <typename T>
using RowBlocks = std::unique_ptr<T*[], FreeRowBlocks<T>>;

template <typename T>
RowBlocks<T> emptyRowBlocks(size_t rows, const common::OutOfMemory& failure) {
    return RowBlocks<T>(zeroAllocArray<T*>(rows, failure), FreeRowBlocks<T>{rows});
}

// An array of records that own blocks of their own, each made empty and released with the
// array. Its allocation fails as the table helpers' do, with the table's message.
template <typename T>
std::unique_ptr<T[]> newRecords(size_t count, const common::OutOfMemory& failure) {
    T* records = new (std::nothrow) T[count]();
    if (records == nullptr) common::exitOutOfMemory(failure, sizeof(T) * count);
    return std::unique_ptr<T[]>(records);
}

}  // namespace reg_cluster
