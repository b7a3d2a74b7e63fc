// Formatting a result: first six decimal digits and an exponent, then the layout.
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

struct decimal {
    char digits[6];  // the significant digits, first digit nonzero
    int exponent;    // the power of ten of the first digit
};

// The positive finite value with 17 significant digits rounded to nearest, cut
// to 6 with the seventh digit rounding half up.
decimal six_digits(float magnitude) {
    decimal result{};
    // "d.dddddddddddddddde+XX": the first digit, the point, 16 more digits,
    // the letter, the exponent's sign and at least two exponent digits.
    char text[32];
    const char* const end =
        std::to_chars(text, text + sizeof text, static_cast<double>(magnitude), std::chars_format::scientific, 16).ptr;
    result.digits[0] = text[0];
    std::copy(text + 2, text + 7, result.digits + 1);
    std::from_chars(text + 20, end, result.exponent);
    if (text[19] == '-') result.exponent = -result.exponent;
    if (text[7] >= '5') {
        int i = 5;
        for (; i >= 0 && result.digits[i] == '9'; --i) result.digits[i] = '0';
        if (i >= 0) {
            ++result.digits[i];
        } else {  // 999999 became 1000000
            result.digits[0] = '1';
            ++result.exponent;
        }
    }
    return result;
}

// Fixed notation: the digits with the decimal point after the first
// exponent + 1 of them, or behind zeros when the exponent is negative.
char* write_fixed(const decimal& d, int last, char* p) {
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > d.exponent; --i) *p++ = '0';
        for (int i = 0; i <= last; ++i) *p++ = d.digits[i];
    } else {
        for (int i = 0; i <= d.exponent; ++i) *p++ = d.digits[i];
        if (last > d.exponent) *p++ = '.';
        for (int i = d.exponent + 1; i <= last; ++i) *p++ = d.digits[i];
    }
    return p;
}

// Exponent notation: one digit, the fraction, "e", the sign and three digits.
char* write_exponent(const decimal& d, int last, char* p) {
    *p++ = d.digits[0];
    if (last > 0) *p++ = '.';
    for (int i = 1; i <= last; ++i) *p++ = d.digits[i];
    *p++ = 'e';
    *p++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(d.exponent);
    *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    return p;
}

}  // namespace

std::size_t format_number(float value, char* out) {
    char* p = out;
    if (value == 0) {
        *p++ = '0';
        return 1;
    }
    if (std::signbit(value)) *p++ = '-';
    if (std::isinf(value)) {
        constexpr std::string_view infinity = "1.#INF";
        p = std::copy(infinity.begin(), infinity.end(), p);
        return static_cast<std::size_t>(p - out);
    }
    const decimal d = six_digits(std::fabs(value));
    int last = 5;  // the last digit kept: trailing zeros go
    while (last > 0 && d.digits[last] == '0') --last;
    p = d.exponent >= -4 && d.exponent <= 5 ? write_fixed(d, last, p) : write_exponent(d, last, p);
    return static_cast<std::size_t>(p - out);
}
