/*
 * Formats doubles as decimal text and finds decimal-exact midpoints by holding a number as a digit
 * string times a power of ten. shortestDecimal builds that form from a double's shortest
 * round-trip text. The public functions then trim, round or add those digit strings by schoolbook
 * arithmetic and print them with plain, which never writes an exponent. boundNumber starts instead
 * from the full binary expansion, and decimalMidpoint turns its exact decimal result back into a
 * double only once, through strtod.
 */
#include "quorant/classifier/java_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorant::classifier {

namespace {

// A decimal number: digits × 10^exponent, digits without leading zeros ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;
};

// With no precision given, to_chars writes the shortest digits that read back as value: 30.5 comes
// out as 3.05e+01, which gives digits 305 and exponent 1 − 3 + 1 = −1.
Decimal shortestDecimal(double value) {
    char text[64];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
    std::string scientific(text, end);  // [-]d[.ddd]e±XX
    Decimal number;
    std::size_t at = 0;
    if (scientific[0] == '-') {
        number.negative = true;
        at = 1;
    }
    std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(at, e - at);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    number.digits = mantissa;
    number.exponent = std::atoi(scientific.c_str() + e + 1) - static_cast<int>(mantissa.size()) + 1;
    if (number.digits == "0") number.negative = false;
    return number;
}

// Moves trailing zeros into the exponent, so 800 × 10^0 becomes 8 × 10^2; zero keeps its single
// digit and gets exponent 0.
void stripTrailingZeros(Decimal& number) {
    while (number.digits.size() > 1 && number.digits.back() == '0') {
        number.digits.pop_back();
        number.exponent++;
    }
    if (number.digits == "0") number.exponent = 0;
}

// The digits of a whole number given as text, with the decimal point put before the last
// `decimals` of them (zeros added in front as needed).
std::string withPoint(std::string digits, int decimals) {
    if (decimals <= 0) return digits;
    // Pads so that a digit stands before the point: digits 1 with 3 decimals become 0001, then
    // 0.001.
    if (static_cast<int>(digits.size()) <= decimals) {
        digits.insert(0, decimals + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - decimals, ".");
    return digits;
}

// A non-negative exponent appends zeros (8 × 10^2 gives 800); a negative one places the point (305
// × 10^−1 gives 30.5).
std::string plain(const Decimal& number) {
    std::string text = number.exponent >= 0 ? number.digits + std::string(number.exponent, '0')
                                            : withPoint(number.digits, -number.exponent);
    return number.negative ? "-" + text : text;
}

// Adds one to a whole number written in decimal digits.
std::string increment(std::string digits) {
    // Carries through trailing nines: 199 gives 200, and 99 runs out of digits and gains a leading
    // 1.
    int at = static_cast<int>(digits.size()) - 1;
    while (at >= 0 && digits[at] == '9') digits[at--] = '0';
    if (at < 0) return "1" + digits;
    digits[at]++;
    return digits;
}

// The number rounded half up to keep its first `kept` digits (kept may be 0 or less).
std::string roundHalfUp(const std::string& digits, int kept) {
    if (kept >= static_cast<int>(digits.size())) return digits;
    // The first dropped digit decides. With kept at 0, 5 rounds up to 1 and 4 down to 0; below 0,
    // every digit is dropped and the result is 0.
    bool up = kept >= 0 && digits[kept] >= '5';
    std::string head = kept > 0 ? digits.substr(0, kept) : "0";
    return up ? increment(head) : head;
}

// Needs digit strings without leading zeros, so that a longer string is always the larger one.
int compareMagnitudes(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::string addMagnitudes(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; i++) {
        int digit = carry;
        if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
        if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
        sum.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return sum;
}

// a − b for magnitudes a ≥ b.
std::string subtractMagnitudes(const std::string& a, const std::string& b) {
    std::string difference;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); i++) {
        int digit = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
        // A negative digit borrows ten from the next place. Since a ≥ b, no borrow is left at the
        // end, and leading zeros are trimmed, so 100 − 99 gives 1.
        borrow = digit < 0;
        difference.push_back(static_cast<char>('0' + (digit + 10) % 10));
    }
    while (difference.size() > 1 && difference.back() == '0') difference.pop_back();
    std::reverse(difference.begin(), difference.end());
    return difference;
}

std::string multiplyBySmall(const std::string& a, int factor) {
    std::string product;
    int carry = 0;
    for (std::size_t i = 0; i < a.size(); i++) {
        int digit = (a[a.size() - 1 - i] - '0') * factor + carry;
        product.push_back(static_cast<char>('0' + digit % 10));
        carry = digit / 10;
    }
    for (; carry > 0; carry /= 10) product.push_back(static_cast<char>('0' + carry % 10));
    while (product.size() > 1 && product.back() == '0') product.pop_back();
    std::reverse(product.begin(), product.end());
    return product;
}

Decimal sum(Decimal a, Decimal b) {
    // Aligns both numbers to the smaller exponent by appending zeros: 842.3 (8423 × 10^−1) and
    // 842.31 (84231 × 10^−2) add as 84230 + 84231 = 168461 × 10^−2.
    int exponent = std::min(a.exponent, b.exponent);
    a.digits += std::string(a.exponent - exponent, '0');
    b.digits += std::string(b.exponent - exponent, '0');
    Decimal total;
    total.exponent = exponent;
    // Equal signs add the magnitudes; otherwise the smaller magnitude is taken from the larger,
    // and the result keeps the sign of the larger.
    if (a.negative == b.negative) {
        total.digits = addMagnitudes(a.digits, b.digits);
        total.negative = a.negative;
    } else if (compareMagnitudes(a.digits, b.digits) >= 0) {
        total.digits = subtractMagnitudes(a.digits, b.digits);
        total.negative = a.negative;
    } else {
        total.digits = subtractMagnitudes(b.digits, a.digits);
        total.negative = b.negative;
    }
    if (total.digits == "0") total.negative = false;
    return total;
}

}  // namespace

std::string plainNumber(double value) {
    Decimal number = shortestDecimal(value);
    stripTrailingZeros(number);
    return plain(number);
}

std::string fixedNumber(double value, int decimals) {
    Decimal number = shortestDecimal(value);
    // The digits of value × 10^decimals before the point.
    int wholeDigits = static_cast<int>(number.digits.size()) + number.exponent + decimals;
    // wholeDigits counts the digits that sit before the point once the number is scaled by
    // 10^decimals. If that is all of them, zeros are appended; otherwise the rest is rounded half
    // up. For 0.8125 at 3 decimals: digits 8125, exponent −4, wholeDigits 3, so 813 and then
    // 0.813.
    std::string scaled = wholeDigits >= static_cast<int>(number.digits.size())
                             ? number.digits + std::string(number.exponent + decimals, '0')
                             : roundHalfUp(number.digits, wholeDigits);
    return (std::signbit(value) ? "-" : "") + withPoint(scaled, decimals);
}

std::string boundNumber(double value) {
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Enough digits to print the binary value exactly: the half-up test needs all of them.
    char text[1100];
    std::snprintf(text, sizeof text, "%.780e", value);
    Decimal exact = shortestDecimal(0.0);
    std::string scientific(text);
    std::size_t at = scientific[0] == '-' ? 1 : 0;
    std::size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(at, e - at);
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    int exponent = std::atoi(text + e + 1) - static_cast<int>(mantissa.size()) + 1;
    // A carry through nines gives 16 digits ending in zero. The exponent takes one more place for
    // it before the digits are cut to 15.
    std::string rounded = roundHalfUp(mantissa, 15);
    // For 0.1, the exact expansion begins 1000000000000000555. The first 15 digits are
    // 100000000000000 and the 16th is 0, so nothing rounds up, and stripping the zeros leaves 1 ×
    // 10^−1, which prints as 0.1.
    exact.exponent = exponent + static_cast<int>(mantissa.size() - 15) +
                     static_cast<int>(rounded.size() - 15);
    exact.digits = rounded.size() > 15 ? rounded.substr(0, 15) : rounded;
    exact.negative = at == 1;
    stripTrailingZeros(exact);
    if (exact.digits == "0") exact.negative = false;
    return plain(exact);
}

// Halving is exact in decimal as multiplying by five and moving one place: 168461 × 10^−2 becomes
// 842305 × 10^−3, and strtod reads 842305e-3 as the double nearest 842.305.
double decimalMidpoint(double low, double high) {
    Decimal total = sum(shortestDecimal(low), shortestDecimal(high));
    total.digits = multiplyBySmall(total.digits, 5);
    total.exponent -= 1;
    std::string text = (total.negative ? "-" : "") + total.digits + "e" +
                       std::to_string(total.exponent);
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace quorant::classifier
