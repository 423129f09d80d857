// Sets of small numbers as arrays of 64-bit words: bit i of word i / 64 stands for i.
#pragma once

#include <cstdint>

#include "common/allocation.h"

namespace quorant {

inline int32_t wordsFor(int32_t count) { return (count + 63) / 64; }

inline void addToSet(uint64_t* set, int32_t i) { set[i >> 6] |= uint64_t{1} << (i & 63); }

// The functions that count with sets are compiled twice, so that the processor's population
// count instruction is used where the machine has one; the helpers below go inline into
// each copy. The loader picks the copy before ThreadSanitizer's runtime is ready, which
// crashes, so a ThreadSanitizer build keeps one copy.
#if defined(__SANITIZE_THREAD__)
#define COUNTS_WITH_SETS
#else
#define COUNTS_WITH_SETS __attribute__((target_clones("popcnt", "default")))
#endif
#define SET_HELPER [[gnu::always_inline]] inline

// How many numbers the two sets share.
SET_HELPER int32_t sharedCount(const uint64_t* a, const uint64_t* b, int32_t words) {
    int32_t n = 0;
    for (int32_t w = 0; w < words; ++w) n += __builtin_popcountll(a[w] & b[w]);
    return n;
}

// The words of a set that hold any number, for a set far sparser than its range.
struct SparseWords {
    common::Block<int32_t> index;  // of the word in the whole set
    common::Block<uint64_t> bits;
    int32_t count;
};

inline void gatherWords(const uint64_t* set, int32_t words, SparseWords* sparse) {
    sparse->count = 0;
    for (int32_t w = 0; w < words; ++w) {
        if (set[w] == 0) continue;
        sparse->index[sparse->count] = w;
        sparse->bits[sparse->count++] = set[w];
    }
}

SET_HELPER int32_t sharedCount(const SparseWords& a, const uint64_t* b) {
    int32_t n = 0;
    for (int32_t j = 0; j < a.count; ++j) n += __builtin_popcountll(a.bits[j] & b[a.index[j]]);
    return n;
}

// The least number of the set from `from` on, or -1 when there is none.
inline int32_t nextInSet(const uint64_t* set, int32_t from, int32_t words) {
    int32_t w = from >> 6;
    if (w >= words) return -1;
    uint64_t bits = set[w] & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++w == words) return -1;
        bits = set[w];
    }
    return (w << 6) + __builtin_ctzll(bits);
}

}  // namespace quorant
