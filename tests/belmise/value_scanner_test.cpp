#include "belmise/value_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_owner.h"

namespace {

using namespace belmise;

constexpr int valuesPerGene = 3;

// What reading values one by one gives: per value its answer and, when read, its bits.
std::vector<std::string> readAll(const std::string& text, bool withScanner) {
    common::FileOwner file(fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
    FILE* in = file.get();
    ValueScanner scanner(in);
    std::vector<std::string> reads;
    for (int i = 0;; ++i) {
        bool last = i % valuesPerGene == valuesPerGene - 1;
        float value = 0;
        int scanned = withScanner ? scanValue(&scanner, &value, last)
                                  : std::fscanf(in, last ? "%f\n" : "%f,", &value);
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        reads.push_back(std::to_string(scanned) + (scanned == 1 ? ":" + std::to_string(bits) : ""));
        if (scanned != 1) break;
    }
    return reads;
}

// Inputs made of the pieces numbers, separators and damaged values are made of, the same
// on every run.
std::string madeUpInput(uint32_t* state) {
    static const std::vector<std::string> pieces = {
        "1",   "0",    "7.25", "-",     "+",  ".",  "e",     "E",     "e-3",         "12",
        ",",   ", ",   " ",    "\n",    "\r\n", "\t", "nan",   "inf",   "0x1p3",       "a",
        "1e",  "3.",   ".5",   "1e+",   "\v", "-0", "1e40",  "1e-50", "99999999999", "infinity",
        "(",   std::string(1, '\0')};
    std::string text;
    int count = 1 + static_cast<int>(*state % 24);
    for (int i = 0; i < count; ++i) {
        *state = *state * 1103515245u + 12345u;
        text += pieces[(*state >> 16) % pieces.size()];
    }
    return text;
}

uint32_t nextRandom(uint32_t* state) {
    *state = *state * 1103515245u + 12345u;
    return *state >> 8;
}

// A plain number: up to 12 digits, a point anywhere among them or none, and an exponent
// now and then, around the edges of exact float arithmetic (2^24, 10^10). Numbers beyond
// them that were rounded twice differ from strtof only now and then, hence the count.
std::string madeUpNumber(uint32_t* state) {
    std::string text = nextRandom(state) % 3 == 0 ? "-" : "";
    int digits = 1 + static_cast<int>(nextRandom(state) % 12);
    int point = static_cast<int>(nextRandom(state) % (digits + 2));
    for (int d = 0; d < digits; ++d) {
        if (d == point && d > 0) text += '.';
        text += static_cast<char>('0' + nextRandom(state) % 10);
    }
    if (nextRandom(state) % 4 == 0) {
        int exponent = static_cast<int>(nextRandom(state) % 29) - 14;
        text += "e" + std::to_string(exponent);
    }
    return text;
}

// The scanner answers and reads what fscanf does, value for value, on well-formed rows,
// on every separator layout and on damaged and unusual tokens.
TEST(ValueScanner, ReadsWhatFscanfReads) {
    const std::vector<std::string> fixed = {
        "1,2,3\n4,5,6\n",     "1, 2, 3\n4 ,5,6",  "1 2 3 4 5 6",    "1.5abc,2,3\n",
        "-,1,2",              "1e+,2,3",          "nan,inf,-inf\n", "0x1p3,1e,2\n",
        "1,,2,3",             "",                 "   \n",          std::string("1,\0,3", 5),
        "3.40282347e38,1e39,-1e-46\n"};
    for (const std::string& text : fixed)
        EXPECT_EQ(readAll(text, true), readAll(text, false)) << "input: " << text;
    uint32_t state = 7;
    for (int i = 0; i < 4000; ++i) {
        std::string text = madeUpInput(&state);
        ASSERT_EQ(readAll(text, true), readAll(text, false)) << "input: " << text;
    }
    std::string numbers;
    for (int i = 0; i < 300000; ++i)
        numbers += madeUpNumber(&state) + (i % valuesPerGene == valuesPerGene - 1 ? "\n" : ",");
    std::vector<std::string> scanned = readAll(numbers, true);
    std::vector<std::string> expected = readAll(numbers, false);
    ASSERT_EQ(scanned.size(), expected.size());
    for (size_t i = 0; i < scanned.size(); ++i) ASSERT_EQ(scanned[i], expected[i]) << "value " << i;
}

}  // namespace
