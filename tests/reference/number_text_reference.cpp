/*
 * Makes the number text of a float a second, slower way and checks format_number against it. The
 * digits come from snprintf, are rounded to six in integer arithmetic and are then laid out in
 * fixed or exponent form. A comparison runs both ways on one bit pattern and describes a mismatch.
 * The subset walk hands out the patterns to compare through a callback and leaves out NaNs, which
 * the reference cannot convert because their text has no exponent.
 */
#include "number_text_reference.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "number_text.h"

namespace {

// "%.16e" gives d.dddddddddddddddde+XX: 17 digits, correctly rounded.
struct seventeen_digits {
    // Cut off after the seventh digit, not rounded, so that the rounding to six happens only once.
    long long leading_seven;  // the first seven digits as one integer
    int exponent;             // the power of ten of the first digit
};

// The magnitude must be finite and not negative: a minus sign would shift every index. The point
// stands at text[1] and is passed over, so "1.25663604...e+01" gives 1256636 and exponent 1.
seventeen_digits seventeen_digits_of(double magnitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.16e", magnitude);
    char seven[8] = {text[0], text[2], text[3], text[4], text[5], text[6], text[7], '\0'};
    return {std::atoll(seven), std::atoi(std::strchr(text, 'e') + 1)};
}

std::string without_trailing_fraction_zeros(std::string text) {
    // Without a point the zeros belong to the whole number and must stay. With one, the loop below
    // stops at the point at the latest: "25.0000" becomes "25." and then "25".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string reference_number_text(float value) {
    // True for negative zero as well, which is why it comes before the sign is taken.
    if (value == 0) return "0";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "1.#INF";

    // Widening to double is exact, so the digits are those of the single itself.
    const seventeen_digits wide = seventeen_digits_of(std::fabs(static_cast<double>(value)));
    long long six = (wide.leading_seven + 5) / 10;  // half up on the seventh digit
    int exponent = wide.exponent;
    // 999999.5 has the digits 9999995, which round to 1000000. Back at six digits the exponent
    // goes from 5 to 6, so this must come before the layout is chosen.
    if (six == 1000000) {
        six = 100000;
        ++exponent;
    }
    const std::string digits = std::to_string(six);  // always six digits here

    std::string text;
    if (exponent >= -4 && exponent <= 5) {
        if (exponent < 0) {
            // 0.0009765625 has exponent -4, so three zeros precede 976563: "0.000976563".
            text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            // Exponent 1 splits 125664 into "12.5664". Exponent 5 puts all six digits before the
            // point, which is then removed.
            const auto whole = static_cast<std::size_t>(exponent + 1);
            text = digits.substr(0, whole) + "." + digits.substr(whole);
        }
        text = without_trailing_fraction_zeros(text);
    } else {
        char power[16];
        std::snprintf(power, sizeof power, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text = without_trailing_fraction_zeros(digits.substr(0, 1) + "." + digits.substr(1)) + "e" + power;
    }
    return sign + text;
}

bool is_nan_pattern(std::uint32_t bits) { return (bits & 0x7f800000U) == 0x7f800000U && (bits & 0x007fffffU) != 0; }

// The description is written only on a mismatch, so after true the string still holds its earlier
// content.
bool number_text_agrees(std::uint32_t bits, std::string* difference) {
    const auto value = std::bit_cast<float>(bits);
    char text[number_text_capacity];
    const std::string tested(text, format_number(value, text));
    const std::string expected = reference_number_text(value);
    if (tested == expected) return true;
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "0x%08x", bits);
    *difference = std::string(pattern) + " (" + std::to_string(static_cast<double>(value)) + "): \"" + tested +
                  "\", the reference gives \"" + expected + "\"";
    return false;
}

void for_each_subset_pattern(const std::function<void(std::uint32_t)>& visit) {
    constexpr std::uint32_t sign_bit = 0x80000000U;
    constexpr std::uint32_t infinity = 0x7f800000U;
    const auto both_signs = [&](std::uint32_t magnitude) {
        visit(magnitude);
        visit(magnitude | sign_bit);
    };
    // The ends are deliberate extremes: 1e-46 rounds to zero as a single, and 1e39 becomes
    // infinity.
    for (int power = -46; power <= 39; ++power) {
        // The values within 256 steps of the power of ten.
        const auto near = std::bit_cast<std::uint32_t>(std::strtof(("1e" + std::to_string(power)).c_str(), nullptr));
        // Bit patterns of positive singles rise with their values, so one step is one neighbour.
        // The two bounds keep the range from wrapping below zero and from running past infinity
        // into the NaNs.
        const std::uint32_t first = near > 256 ? near - 256 : 0;
        const std::uint32_t last = std::min(near + 256, infinity);
        for (std::uint32_t m = first; m <= last; ++m) both_signs(m);
        // Every value from 9.999995 times the power of ten up to the next
        // power: the six digits carry over into 1.
        const double carry_from = std::strtod(("9.999995e" + std::to_string(power)).c_str(), nullptr);
        const double carry_to = std::strtod(("1e" + std::to_string(power + 1)).c_str(), nullptr);
        // The cast may round to either side of carry_from: the loop below steps back to the first
        // value that qualifies, and the test inside the next loop drops one that lies too low.
        auto m = std::bit_cast<std::uint32_t>(static_cast<float>(carry_from));
        while (m > 0 && static_cast<double>(std::bit_cast<float>(m - 1)) >= carry_from) --m;
        for (; m < infinity && static_cast<double>(std::bit_cast<float>(m)) < carry_to; ++m) {
            if (static_cast<double>(std::bit_cast<float>(m)) >= carry_from) both_signs(m);
        }
    }
    constexpr std::uint32_t stride = 4099;  // a prime: every residue of the fields turns up
    // The counter has 64 bits because a 32-bit one would wrap round and never pass the limit. The
    // stride gives about a million patterns.
    for (std::uint64_t bits = 0; bits <= 0xffffffffU; bits += stride) {
        if (!is_nan_pattern(static_cast<std::uint32_t>(bits))) visit(static_cast<std::uint32_t>(bits));
    }
}
