// Allocation for the run's tables. Without memory a run can neither go on nor unwind
// usefully, so a failed allocation prints the message of the table concerned and ends the
// process with the given status.
#pragma once

#include <cstddef>

namespace reg_cluster {

void* allocOrExit(size_t bytes, const char* message, int status);
void* zeroAllocOrExit(size_t bytes, const char* message, int status);

template <typename T>
T* allocArray(size_t count, const char* message, int status) {
    return static_cast<T*>(allocOrExit(sizeof(T) * count, message, status));
}

template <typename T>
T* zeroAllocArray(size_t count, const char* message, int status) {
    return static_cast<T*>(zeroAllocOrExit(sizeof(T) * count, message, status));
}

}  // namespace reg_cluster
