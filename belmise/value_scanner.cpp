#include "belmise/value_scanner.h"

#include <cctype>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "belmise/memory.h"

namespace belmise {

namespace {

constexpr common::OutOfMemory scannerMessage{"Mallocation Error in ETB or min or max", 0};

// White space as the locale has it; the ASCII spaces are the same in every locale.
bool isSpace(int c) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
    return c >= 0x80 && std::isspace(c);
}

// Characters that end a token: none of them can continue a number.
bool endsToken(int c) { return c == EOF || isSpace(c) || c == ',' || c == '\0'; }

int nextCharacter(ValueScanner* scanner) {
    if (!scanner->hasFollow) return getc_unlocked(scanner->in);
    scanner->hasFollow = false;
    return scanner->follow;
}

void keepCharacter(ValueScanner* scanner, int c) {
    scanner->follow = c;
    scanner->hasFollow = true;
}

bool tokenLeft(const ValueScanner& scanner) { return scanner.tokenUsed < scanner.tokenLength; }

// Skips white space and takes the next token; answers the first character that is not
// white space (EOF at the end of the input). The token is built through locals: a store
// into it could otherwise change any field the loop reads, as far as the compiler knows.
int readToken(ValueScanner* scanner) {
    FILE* in = scanner->in;
    int c = nextCharacter(scanner);
    while (isSpace(c)) c = getc_unlocked(in);
    int first = c;
    char* token = scanner->token.get();
    size_t length = 0;
    for (size_t room = scanner->tokenAllocated; !endsToken(c); c = getc_unlocked(in)) {
        if (length + 2 >= room) {
            reserveBlock(scanner->token, &scanner->tokenAllocated, length + 3, scannerMessage);
            token = scanner->token.get();
            room = scanner->tokenAllocated;
        }
        token[length++] = static_cast<char>(c);
    }
    scanner->tokenLength = length;
    scanner->tokenUsed = 0;
    keepCharacter(scanner, c);
    return first;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain number: a sign, digits, an optional fraction and exponent, nothing else. fscanf
// takes such a token whole and converts it with strtof.
struct PlainNumber {
    bool negative;
    uint64_t digits;         // the significant digits as one integer, while they fit
    bool digitsFit;          // no more than 19 digits
    int32_t exponent;        // of ten, the fraction's digits subtracted
};

const char* readDigits(const char* p, PlainNumber* number, int32_t* count) {
    for (; isDigit(*p); ++p, ++*count) {
        if (*count >= 19) number->digitsFit = false;
        number->digits = number->digits * 10 + static_cast<uint64_t>(*p - '0');
    }
    return p;
}

bool readPlainNumber(const char* p, PlainNumber* number) {
    *number = PlainNumber{false, 0, true, 0};
    if (*p == '-' || *p == '+') number->negative = *p++ == '-';
    int32_t whole = 0;
    int32_t fraction = 0;
    p = readDigits(p, number, &whole);
    if (whole == 0) return false;
    if (*p == '.') p = readDigits(p + 1, number, &fraction);
    number->exponent = -fraction;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (!isDigit(*p)) return false;
        int32_t exponent = 0;
        for (; isDigit(*p); ++p) exponent = exponent < 100000 ? exponent * 10 + (*p - '0') : exponent;
        number->exponent += negativeExponent ? -exponent : exponent;
    }
    return *p == '\0';
}

// Digits below 2^24 and a power of ten up to 10^10 are exact floats, so one float
// multiplication or division rounds correctly, as strtof does; other numbers go to strtof.
bool exactFloat(const PlainNumber& number, float* value) {
    static const float powersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    if (!number.digitsFit || number.digits > (uint64_t{1} << 24) || number.exponent < -10 ||
        number.exponent > 10)
        return false;
    float digits = static_cast<float>(number.digits);
    float magnitude = number.exponent < 0 ? digits / powersOfTen[-number.exponent]
                                          : digits * powersOfTen[number.exponent];
    *value = number.negative ? -magnitude : magnitude;
    return true;
}

// Any other token goes through the scanf machinery itself, followed by the character after
// it (a NUL there is replaced by a comma, which ends a number the same way), so that it
// stops, fails or meets the end exactly as on the stream.
int scanUnusualToken(ValueScanner* scanner, float* value) {
    size_t end = scanner->tokenLength;
    if (scanner->follow != EOF) scanner->token[end++] = scanner->follow == '\0' ? ',' : static_cast<char>(scanner->follow);
    scanner->token[end] = '\0';
    int taken = 0;
    int scanned = std::sscanf(scanner->token.get() + scanner->tokenUsed, "%f%n", value, &taken);
    scanner->token[scanner->tokenLength] = '\0';
    if (scanned == 1) scanner->tokenUsed += static_cast<size_t>(taken);
    return scanned;
}

// "%f": a value from what is left of the token, else from the next one.
int scanNumber(ValueScanner* scanner, float* value) {
    if (!tokenLeft(*scanner)) {
        int first = readToken(scanner);
        if (first == EOF) return EOF;
        if (scanner->tokenLength == 0) return 0;
        scanner->token[scanner->tokenLength] = '\0';
        PlainNumber number;
        if (readPlainNumber(scanner->token.get(), &number)) {
            if (!exactFloat(number, value)) *value = std::strtof(scanner->token.get(), nullptr);
            scanner->tokenUsed = scanner->tokenLength;
            return 1;
        }
    }
    return scanUnusualToken(scanner, value);
}

// ",": a comma right after the value is taken.
void scanComma(ValueScanner* scanner) {
    if (tokenLeft(*scanner)) return;
    int c = nextCharacter(scanner);
    if (c != ',') keepCharacter(scanner, c);
}

// "\n": any white space after the value is taken.
void scanSpaces(ValueScanner* scanner) {
    if (tokenLeft(*scanner)) return;
    int c = nextCharacter(scanner);
    while (isSpace(c)) c = getc_unlocked(scanner->in);
    keepCharacter(scanner, c);
}

}  // namespace

ValueScanner::ValueScanner(FILE* in)
    : in(in), plainDecimals(std::strcmp(std::localeconv()->decimal_point, ".") == 0) {}

int scanValue(ValueScanner* scanner, float* value, bool lastOfGene) {
    if (!scanner->plainDecimals) return std::fscanf(scanner->in, lastOfGene ? "%f\n" : "%f,", value);
    int scanned = scanNumber(scanner, value);
    if (scanned != 1) return scanned;
    if (lastOfGene)
        scanSpaces(scanner);
    else
        scanComma(scanner);
    return 1;
}

}  // namespace belmise
