// Matrix values read from a stream as the formats "%f," and "%f\n" of fscanf read them,
// without fscanf's cost per value.
#pragma once

#include <cstddef>
#include <cstdio>

namespace reg_cluster {

// The token being read and the character after it, taken from the stream but not yet used.
struct ValueScanner {
    FILE* in;
    bool plainDecimals;  // the locale's decimal point is '.', so tokens end at commas
    char* token;
    size_t tokenAllocated;
    size_t tokenLength;
    size_t tokenUsed;  // characters of the token a value has taken
    int follow;        // the character after the token (or EOF), when hasFollow
    bool hasFollow;
};

void initValueScanner(ValueScanner* scanner, FILE* in);
void releaseValueScanner(ValueScanner* scanner);

// Reads the next value as fscanf(in, lastOfGene ? "%f\n" : "%f,", value) would, and answers
// what it would: 1, 0 for a value that cannot be read, EOF at the end of the input.
int scanValue(ValueScanner* scanner, float* value, bool lastOfGene);

}  // namespace reg_cluster
