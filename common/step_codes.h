// Lists of numbers kept compact in memory: each number as its step from the one before it,
// in as few bytes as the step takes (seven bits a byte, the high bit set on all but the
// last). Steps are zigzagged, even codes up and odd ones down, so that lists in any order
// decode; lists that mostly rise in small steps take about a byte a number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

constexpr size_t maxStepBytes = 5;  // 32 bits at seven a byte

// Writes the step from before to value at *at and moves *at past it.
inline void appendStep(uint32_t before, uint32_t value, uint8_t** at) {
    uint32_t step = value - before;
    uint32_t zigzag = (step << 1) ^ (0u - (step >> 31));
    for (; zigzag >= 0x80; zigzag >>= 7) *(*at)++ = static_cast<uint8_t>(zigzag | 0x80);
    *(*at)++ = static_cast<uint8_t>(zigzag);
}

// The number the step at *at leads to from before; moves *at past the step.
inline uint32_t readStep(uint32_t before, const uint8_t** at) {
    uint32_t zigzag = 0;
    for (int32_t shift = 0;; shift += 7) {
        uint8_t byte = *(*at)++;
        zigzag |= static_cast<uint32_t>(byte & 0x7f) << shift;
        if (byte < 0x80) break;
    }
    return before + ((zigzag & 1) != 0 ? ~(zigzag >> 1) : zigzag >> 1);
}

}  // namespace common
