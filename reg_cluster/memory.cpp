#include "reg_cluster/memory.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

namespace reg_cluster {

namespace {

// The first thread that runs out prints its message and ends the process; a second one
// waits here for the end instead of printing too.
pthread_mutex_t exiting = PTHREAD_MUTEX_INITIALIZER;

void* presentOrExit(void* block, const char* message, int status) {
    if (block == nullptr) {
        pthread_mutex_lock(&exiting);
        std::printf("%s", message);
        std::fflush(stdout);
        std::exit(status);
    }
    return block;
}

}  // namespace

void* allocOrExit(size_t bytes, const char* message, int status) {
    return presentOrExit(std::malloc(bytes > 0 ? bytes : 1), message, status);
}

void* zeroAllocOrExit(size_t bytes, const char* message, int status) {
    return presentOrExit(std::calloc(bytes > 0 ? bytes : 1, 1), message, status);
}

void* reallocOrExit(void* block, size_t bytes, const char* message, int status) {
    return presentOrExit(std::realloc(block, bytes > 0 ? bytes : 1), message, status);
}

}  // namespace reg_cluster
