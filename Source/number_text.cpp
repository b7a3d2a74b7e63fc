// Formatting a result: first six decimal digits and an exponent, then the layout.
//
// The six digits are found with exact integer arithmetic on the float's bits
// rather than by writing 17 digits and cutting them: the outcome is the same
// (see six_digits), and no library conversion is needed.
#include "number_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 uint128;

struct decimal {
    char digits[6];  // the significant digits, first digit nonzero
    int exponent;    // the power of ten of the first digit
};

// 5^j for j from 0 to 61 (enough for the smallest subnormal), in three 64-bit
// limbs, the least significant first.
using wide = std::array<std::uint64_t, 3>;
constexpr std::array<wide, 62> powers_of_five = [] {
    std::array<wide, 62> table{};
    wide power = {1, 0, 0};
    for (wide& entry : table) {
        entry = power;
        uint128 carry = 0;
        for (std::uint64_t& limb : power) {
            carry += static_cast<uint128>(limb) * 5;
            limb = static_cast<std::uint64_t>(carry);
            carry >>= 64;
        }
    }
    return table;
}();

// floor(m * 2^q * 10^j * 2), for arguments where it is below 2^63.
std::uint64_t scaled_floor(std::uint32_t m, int q, int j) {
    const int shift = q + j + 1;  // 10^j = 5^j * 2^j
    if (j < 0) {
        // Only for values above 10^16, where the shift is at least 12 and
        // m * 2^shift stays below 2^128: a quotient within a few hundred from
        // floating point, then made exact by the remainder it leaves.
        const uint128 n = static_cast<uint128>(m) << shift;
        const std::uint64_t d = powers_of_five[static_cast<std::size_t>(-j)][0];
        const double approximate = (static_cast<double>(static_cast<std::uint64_t>(n >> 64)) * 0x1p64 +
                                    static_cast<double>(static_cast<std::uint64_t>(n))) /
                                   static_cast<double>(d);
        std::uint64_t quotient = static_cast<std::uint64_t>(approximate);
        const auto remainder = static_cast<std::int64_t>(n - static_cast<uint128>(quotient) * d);
        if (remainder >= 0) {
            quotient += static_cast<std::uint64_t>(remainder) / d;
        } else {
            quotient -= (static_cast<std::uint64_t>(-remainder) + d - 1) / d;
        }
        return quotient;
    }
    std::uint64_t product[3];  // m * 5^j
    uint128 carry = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        carry += static_cast<uint128>(powers_of_five[static_cast<std::size_t>(j)][i]) * m;
        product[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
    }
    if (shift >= 0) return product[0] << shift;  // then the product is below 2^63
    const int word = -shift / 64;
    const int bit = -shift % 64;
    if (word >= 3) return 0;
    const std::uint64_t low = product[word];
    const std::uint64_t high = word + 1 < 3 ? product[word + 1] : 0;
    return bit == 0 ? low : (low >> bit) | (high << (64 - bit));
}

// The positive finite value with 17 significant digits rounded to nearest, cut
// to 6 with the seventh digit rounding half up.
//
// With X the value scaled to [10^5, 10^6) and f its fraction, 17 digits are X
// rounded to 11 decimals, and the cut rounds up when those decimals are at
// least .5: that is when f * 10^11 >= 49999999999.5 (a tie at the eleventh
// decimal goes to the even neighbour, which is the one above). With Z = 2 *
// 10^11 * X, the condition is floor(Z) mod (2 * 10^11) >= 99999999999, and
// floor(Z) is found exactly from the float's integer significand m and power
// of two q.
decimal six_digits(float magnitude) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
    const std::uint32_t biased = bits >> 23;
    const std::uint32_t m = biased == 0 ? bits & 0x7FFFFF : (bits & 0x7FFFFF) | 0x800000;
    const int q = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    // floor(log10) of the value is this or one more: log10(2) is about 78913 / 2^18.
    const int power_of_two = static_cast<int>(std::bit_width(m)) - 1 + q;
    int exponent = (power_of_two * 78913) >> 18;
    std::uint64_t z = scaled_floor(m, q, 16 - exponent);
    constexpr std::uint64_t unit = 200'000'000'000;  // Z for one unit of the sixth digit
    if (z >= 10 * 100'000 * unit) {
        ++exponent;
        z /= 10;  // floor(floor(Z) / 10) = floor(Z / 10)
    }
    std::uint64_t digits = z / unit;
    if (z % unit >= unit / 2 - 1) ++digits;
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

}  // namespace

std::size_t format_number(float value, char* out) {
    char* p = out;
    if (value == 0) {
        *p++ = '0';
        return 1;
    }
    if (std::signbit(value)) *p++ = '-';
    if (std::isinf(value)) {
        std::memcpy(p, "1.#INF", 6);
        return static_cast<std::size_t>(p + 6 - out);
    }
    const decimal d = six_digits(std::fabs(value));
    int last = 5;  // the last digit kept: trailing zeros go
    while (last > 0 && d.digits[last] == '0') --last;
    if (d.exponent >= -4 && d.exponent <= 5) {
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
    } else {
        *p++ = d.digits[0];
        if (last > 0) *p++ = '.';
        for (int i = 1; i <= last; ++i) *p++ = d.digits[i];
        *p++ = 'e';
        *p++ = d.exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(d.exponent);
        *p++ = static_cast<char>('0' + magnitude / 100);
        *p++ = static_cast<char>('0' + magnitude / 10 % 10);
        *p++ = static_cast<char>('0' + magnitude % 10);
    }
    return static_cast<std::size_t>(p - out);
}
