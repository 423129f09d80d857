// Allocation for the run's tables, through the helpers both libraries share: a failed
// allocation prints the message of the table concerned and ends the process with its status.
// Every table has an owner that releases it: a Block, a RowTable, or an array of records
// that own blocks of their own.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>

#include "common/allocation.h"

namespace belmise {

using common::allocArray;
using common::allocBlock;
using common::Block;
using common::emptyRowTable;
using common::RowTable;
using common::reserveBlock;
using common::zeroAllocBlock;

// An array of records that own blocks of their own, each made empty and released with the
// array. Its allocation fails as the table helpers' do, with the table's message.
template <typename T>
std::unique_ptr<T[]> newRecords(size_t count, const common::OutOfMemory& failure) {
    T* records = new (std::nothrow) T[count]();
    if (records == nullptr) common::exitOutOfMemory(failure, sizeof(T) * count);
    return std::unique_ptr<T[]>(records);
}

}  // namespace belmise
