// Allocation for the run's tables. Without memory a run can neither go on nor unwind
// usefully, so a failed allocation prints the message of the table concerned and ends the
// process with the given status.
#pragma once

#include <cstddef>

namespace reg_cluster {

void* allocOrExit(size_t bytes, const char* message, int status);
void* zeroAllocOrExit(size_t bytes, const char* message, int status);
void* reallocOrExit(void* block, size_t bytes, const char* message, int status);

template <typename T>
T* allocArray(size_t count, const char* message, int status) {
    return static_cast<T*>(allocOrExit(sizeof(T) * count, message, status));
}

template <typename T>
T* zeroAllocArray(size_t count, const char* message, int status) {
    return static_cast<T*>(zeroAllocOrExit(sizeof(T) * count, message, status));
}

}  // namespace reg_cluster

namespace reg_cluster {

// Makes room for at least `needed` elements, growing by half, and keeps what the array
// holds.
template <typename T>
void reserveArray(T** array, size_t* allocated, size_t needed, const char* message, int status) {
    if (needed <= *allocated) return;
    size_t grown = *allocated < 16 ? 16 : *allocated;
    while (grown < needed) grown += grown / 2;
    *array = static_cast<T*>(reallocOrExit(*array, sizeof(T) * grown, message, status));
    *allocated = grown;
}

}  // namespace reg_cluster
