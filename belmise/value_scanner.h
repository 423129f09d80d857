// Matrix values read from a stream as the formats "%f," and "%f\n" of fscanf read them,
// without fscanf's cost per value.
#pragma once

#include <cstddef>
#include <cstdio>

#include "belmise/memory.h"

namespace belmise {

// The token being read and the character after it, taken from the stream but not yet used.
// The stream stays its caller's; the token's buffer is the scanner's own.
struct ValueScanner {
    explicit ValueScanner(FILE* in);

    FILE* in;
    bool plainDecimals;  // the locale's decimal point is '.', so tokens end at commas
    Block<char> token;
    size_t tokenAllocated = 0;
    size_t tokenLength = 0;
    size_t tokenUsed = 0;  // characters of the token a value has taken
    int follow = 0;        // the character after the token (or EOF), when hasFollow
    bool hasFollow = false;
};

// Reads the next value as fscanf(in, lastOfGene ? "%f\n" : "%f,", value) would, and answers
// what it would: 1, 0 for a value that cannot be read, EOF at the end of the input.
int scanValue(ValueScanner* scanner, float* value, bool lastOfGene);

}  // namespace belmise
