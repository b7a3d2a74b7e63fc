// Formatting a result: first six decimal digits and an exponent, then the layout.
//
// The six digits are found with exact integer arithmetic on the float's bits
// rather than by writing 17 digits and cutting them: the outcome is the same
// (see six_digits), and no library conversion is needed.
#include "number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

struct decimal {
    char digits[6];  // the significant digits, first digit nonzero
    int exponent;    // the power of ten of the first digit
};

// A float's magnitude as significand * 2^power.
struct binary {
    std::uint32_t significand;
    int power;
};

// 5^j for j from 0 to 61 (enough for the smallest subnormal), in 32-bit limbs,
// the least significant first.
using limbs = std::array<std::uint32_t, 6>;
constexpr std::array<limbs, 62> powers_of_five = [] {
    std::array<limbs, 62> table{};
    limbs power = {1};
    for (limbs& entry : table) {
        entry = power;
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : power) {
            carry += std::uint64_t{limb} * 5;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
    }
    return table;
}();

std::uint64_t low_64_bits(const limbs& number) { return std::uint64_t{number[1]} << 32 | number[0]; }

// floor(number * 10^-tens * 2) for a number above 10^16 and tens from 1 to 22,
// where it is below 2^63. With number = m * 2^s (s at least 12 here, below
// 2^128), a
// quotient within a few hundred comes from floating point; the remainder it
// leaves, exact modulo 2^64 and far smaller, corrects it.
std::uint64_t scaled_down(binary number, int tens) {
    const int shift = number.power + 1 - tens;  // 10^-tens = 5^-tens * 2^-tens
    const std::uint64_t divisor = low_64_bits(powers_of_five[static_cast<std::size_t>(tens)]);
    const auto two_to_the_shift = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + shift) << 52);
    const double approximate =
        static_cast<double>(number.significand) * two_to_the_shift / static_cast<double>(divisor);
    auto quotient = static_cast<std::uint64_t>(approximate);
    const std::uint64_t dividend_low = shift < 64 ? std::uint64_t{number.significand} << shift : 0;
    const auto remainder = static_cast<std::int64_t>(dividend_low - quotient * divisor);
    if (remainder >= 0) {
        quotient += static_cast<std::uint64_t>(remainder) / divisor;
    } else {
        quotient -= (static_cast<std::uint64_t>(-remainder) + divisor - 1) / divisor;
    }
    return quotient;
}

// floor(number * 10^tens * 2) for tens from 0 to 61, where it is below 2^63: the
// significand times 5^k exactly, shifted by the power of two left over.
std::uint64_t scaled_up(binary number, int tens) {
    const limbs& power_of_five = powers_of_five[static_cast<std::size_t>(tens)];
    limbs product{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < product.size(); ++i) {
        carry += std::uint64_t{power_of_five[i]} * number.significand;
        product[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    const int shift = number.power + 1 + tens;
    if (shift >= 0) return low_64_bits(product) << shift;  // then the product is below 2^63
    const auto word = static_cast<std::size_t>(-shift / 32);
    const int bit = -shift % 32;
    const auto limb = [&product](std::size_t index) {
        return index < product.size() ? std::uint64_t{product[index]} : 0;
    };
    const std::uint64_t low = limb(word + 1) << 32 | limb(word);
    return bit == 0 ? low : low >> bit | limb(word + 2) << (64 - bit);
}

// The positive finite value with 17 significant digits rounded to nearest, cut
// to 6 with the seventh digit rounding half up.
//
// With X the value scaled to [10^5, 10^6) and f its fraction, 17 digits are X
// rounded to 11 decimals, and the cut rounds up when those decimals are at
// least .5: that is when f * 10^11 >= 49999999999.5 (a tie at the eleventh
// decimal goes to the even neighbour, which is the one above). With Z = 2 *
// 10^11 * X, the condition is floor(Z) mod (2 * 10^11) >= 99999999999, and
// floor(Z) is found exactly from the float's bits.
decimal six_digits(float magnitude) {
    const auto bits = std::bit_cast<std::uint32_t>(magnitude);
    const std::uint32_t biased = bits >> 23;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const binary number =
        biased == 0 ? binary{fraction, -149} : binary{fraction | 0x800000, static_cast<int>(biased) - 150};
    // floor(log10) of the value is this or one more: log10(2) is about 78913 / 2^18.
    const int power_of_two = static_cast<int>(std::bit_width(number.significand)) - 1 + number.power;
    int exponent = (power_of_two * 78913) >> 18;
    const int tens = 16 - exponent;
    std::uint64_t scaled = tens < 0 ? scaled_down(number, -tens) : scaled_up(number, tens);
    constexpr std::uint64_t unit = 200'000'000'000;  // Z for one unit of the sixth digit
    if (scaled >= std::uint64_t{1'000'000} * unit) {
        ++exponent;
        scaled /= 10;  // floor(floor(Z) / 10) = floor(Z / 10)
    }
    std::uint64_t digits = scaled / unit;
    if (scaled % unit >= unit / 2 - 1) ++digits;
    if (digits == 1'000'000) {  // 999999 became 1000000
        digits = 100'000;
        ++exponent;
    }
    decimal result{};
    for (int i = 5; i >= 0; --i) {
        result.digits[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    result.exponent = exponent;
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
