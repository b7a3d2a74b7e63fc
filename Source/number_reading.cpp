// Scanning a typed number and converting its text to single precision.
#include "number_reading.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool number_scan::give_back_dangling_exponent() {
    if (!exponent_letter_ || exponent_digit_ || length_ == 0) return false;
    --length_;
    return true;
}

std::optional<float> number_scan::value() const {
    if (capped_ || !mantissa_digit_) return std::nullopt;
    return number_value(text());
}

namespace {

constexpr double double_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// digits * 10^power rounded to double through the 64-bit significand of the
// x87 long double, for the powers that a value in the single range can have
// with at most 19 digits: the product or quotient of exact operands (10^27 is
// the largest power of ten with an exact significand), rounded at most three
// times, is within two units of its last place. It rounds to the same double
// as the exact value unless it lies that close to a midpoint between two
// doubles; then, and where long double is another type, empty.
std::optional<double> extended_value(std::uint64_t digits, int power) {
    if constexpr (std::numeric_limits<long double>::digits != 64) {
        return std::nullopt;
    } else {
        if (power < -57 || power > 38) return std::nullopt;
        constexpr long double powers_of_ten[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                                 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
        long double value = static_cast<long double>(digits);
        for (; power > 27; power -= 27) value *= powers_of_ten[27];
        for (; power < -27; power += 27) value /= powers_of_ten[27];
        value = power < 0 ? value / powers_of_ten[-power] : value * powers_of_ten[power];
        // The 11 bits below a double's significand; the midpoint is 0x400.
        std::uint64_t significand = 0;
        std::memcpy(&significand, &value, sizeof significand);
        const std::uint64_t below = significand & 0x7FF;
        if (below >= 0x400 - 8 && below <= 0x400 + 8) return std::nullopt;
        return static_cast<double>(value);
    }
}

// The value of a text with at most 19 significant digits, as far as the
// single-precision result can tell, when no library conversion is needed:
// exact when its integer w and power of ten p (value = w * 10^p) allow one
// exact double operation (w up to 2^53, p from -22 to 22: both operands are
// exact doubles and the product or quotient is rounded once), else through
// extended_value; a stand-in on the same side of every limit of number_value
// when the value is far outside the single range. Empty for every other text.
std::optional<double> quick_value(std::string_view text) {
    const char* c = text.data();
    const char* const end = c + text.size();
    const bool negative = c != end && *c == '-';
    if (c != end && (*c == '-' || *c == '+')) ++c;
    std::uint64_t digits = 0;
    int significant = 0;
    int power = 0;
    bool point = false;
    for (; c != end; ++c) {
        if (*c == '.') {
            point = true;
        } else if (is_digit(*c)) {
            if (digits != 0 || *c != '0') {
                if (++significant > 19) return std::nullopt;
                digits = digits * 10 + static_cast<std::uint64_t>(*c - '0');
            }
            if (point) --power;
        } else {
            break;
        }
    }
    // An exponent counts when one sign at most comes before its digits.
    if (c != end && (*c == 'e' || *c == 'E')) {
        const char* e = c + 1;
        const bool negative_exponent = e != end && *e == '-';
        if (e != end && (*e == '-' || *e == '+')) ++e;
        if (e != end && is_digit(*e)) {
            int exponent = 0;
            for (; e != end && is_digit(*e); ++e) exponent = std::min(exponent * 10 + (*e - '0'), 100'000);
            power += negative_exponent ? -exponent : exponent;
        }
    }
    const double sign = negative ? -1.0 : 1.0;
    if (digits == 0) return sign * 0.0;
    // The value lies in [10^(significant - 1 + power), 10^(significant + power)).
    // Far beyond the single range only the side matters for what follows.
    if (significant - 1 + power >= 39) return sign * HUGE_VAL;                               // at least 1e39
    if (significant + power <= -309) return sign * 0.0;                                      // below 1e-309: zero
    if (significant + power <= -38 && significant - 1 + power >= -307) return sign * 1e-38;  // single subnormal
    if (digits <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        const double w = static_cast<double>(digits);
        return sign * (power < 0 ? w / double_powers_of_ten[-power] : w * double_powers_of_ten[power]);
    }
    if (const auto value = extended_value(digits, power)) return sign * *value;
    return std::nullopt;
}

}  // namespace

float number_value(std::string_view text) {
    double value = 0;
    if (const auto quick = quick_value(text)) {
        value = *quick;
    } else {
        // Long or far-out texts: strtod rounds correctly, gives infinity
        // beyond the double range and zero or a subnormal below it.
        char terminated[number_scan_limit + 1] = {};
        std::memcpy(terminated, text.data(), std::min(text.size(), number_scan_limit));
        value = std::strtod(terminated, nullptr);
    }
    if (std::fabs(value) < DBL_MIN) return std::signbit(value) ? -0.0F : 0.0F;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    if (std::fabs(value) < FLT_MIN) return std::signbit(value) ? -FLT_MIN : FLT_MIN;
    return static_cast<float>(value);
}
