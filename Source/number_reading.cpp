// Scanning a typed number and converting its text to single precision.
#include "number_reading.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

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

// A number text taken apart: its value is digits * 10^power.
struct decimal_parts {
    bool negative = false;
    std::uint64_t digits = 0;
    int significant = 0;  // the digits from the first nonzero one
    int power = 0;
};

// Takes the sign and the digits up to the exponent letter; false when the
// text has more significant digits than 64 bits hold.
bool take_mantissa(const char*& next, const char* end, decimal_parts& parts) {
    parts.negative = next != end && *next == '-';
    if (next != end && (*next == '-' || *next == '+')) ++next;
    bool point = false;
    for (; next != end && (is_digit(*next) || (*next == '.' && !point)); ++next) {
        if (*next == '.') {
            point = true;
            continue;
        }
        if (point) --parts.power;
        if (parts.digits == 0 && *next == '0') continue;
        if (++parts.significant > 19) return false;
        parts.digits = parts.digits * 10 + static_cast<std::uint64_t>(*next - '0');
    }
    return true;
}

// Takes the exponent, when one sign at most comes before its digits.
void take_exponent(const char* next, const char* end, decimal_parts& parts) {
    if (next == end || (*next != 'e' && *next != 'E')) return;
    ++next;
    const bool negative = next != end && *next == '-';
    if (next != end && (*next == '-' || *next == '+')) ++next;
    int exponent = 0;
    for (; next != end && is_digit(*next); ++next) exponent = std::min(exponent * 10 + (*next - '0'), 100'000);
    parts.power += negative ? -exponent : exponent;
}

// Empty when the text has more significant digits than 64 bits hold.
std::optional<decimal_parts> take_apart(std::string_view text) {
    decimal_parts parts;
    const char* next = text.data();
    const char* const end = next + text.size();
    if (!take_mantissa(next, end, parts)) return std::nullopt;
    take_exponent(next, end, parts);
    return parts;
}

// digits * 10^power in one double operation, where that is exact: digits up
// to 2^53 and power from -22 to 22 make both operands exact doubles, and the
// product or quotient is rounded once. Not where double arithmetic is carried
// out in a wider type (and rounded twice).
std::optional<double> one_operation_value(const decimal_parts& parts) {
    constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (FLT_EVAL_METHOD != 0 || parts.digits > (std::uint64_t{1} << 53) || parts.power < -22 || parts.power > 22)
        return std::nullopt;
    const auto digits = static_cast<double>(parts.digits);
    const auto power = static_cast<std::size_t>(parts.power < 0 ? -parts.power : parts.power);
    return parts.power < 0 ? digits / powers_of_ten[power] : digits * powers_of_ten[power];
}

// digits * 10^power rounded to double through the 64-bit significand of the
// x87 long double, for the powers that a value in the single range can have
// with at most 19 digits: the product or quotient of exact operands (10^27 is
// the largest power of ten with an exact significand), rounded at most three
// times, is within two units of its last place. It rounds to the same double
// as the exact value unless it lies that close to a midpoint between two
// doubles; then empty. Empty also where long double is another type, and on
// Windows, where the processor may be set to round it to 53 bits.
std::optional<double> extended_value(const decimal_parts& parts) {
#ifdef _WIN32
    constexpr bool extended = false;
#else
    constexpr bool extended = std::numeric_limits<long double>::digits == 64;
#endif
    if constexpr (!extended) {
        static_cast<void>(parts);
        return std::nullopt;
    } else {
        if (parts.power < -57 || parts.power > 38) return std::nullopt;
        constexpr long double powers_of_ten[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                                 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
        auto value = static_cast<long double>(parts.digits);
        int power = parts.power;
        for (; power > 27; power -= 27) value *= powers_of_ten[27];
        for (; power < -27; power += 27) value /= powers_of_ten[27];
        const auto rest = static_cast<std::size_t>(power < 0 ? -power : power);
        value = power < 0 ? value / powers_of_ten[rest] : value * powers_of_ten[rest];
        // The 11 bits below a double's significand; the midpoint is 0x400.
        std::uint64_t significand = 0;
        std::memcpy(&significand, &value, sizeof significand);
        const std::uint64_t below = significand & 0x7FF;
        if (below >= 0x400 - 8 && below <= 0x400 + 8) return std::nullopt;
        return static_cast<double>(value);
    }
}

// The value of a text as far as number_value can tell, without a library
// conversion: exact, or a stand-in on the same side of every limit of
// number_value when the value is far outside the single range. Empty when
// only a library conversion can tell.
std::optional<double> quick_value(std::string_view text) {
    const auto parts = take_apart(text);
    if (!parts) return std::nullopt;
    const double sign = parts->negative ? -1.0 : 1.0;
    if (parts->digits == 0) return sign * 0.0;
    // The value lies in [10^(significant - 1 + power), 10^(significant + power)).
    const int lowest = parts->significant - 1 + parts->power;
    const int highest = parts->significant + parts->power;
    if (lowest >= 39) return sign * HUGE_VAL;                   // at least 1e39
    if (highest <= -309) return sign * 0.0;                     // below 1e-309: zero
    if (highest <= -38 && lowest >= -307) return sign * 1e-38;  // a double below the single range
    if (const auto value = one_operation_value(*parts)) return sign * *value;
    if (const auto value = extended_value(*parts)) return sign * *value;
    return std::nullopt;
}

// The library's correctly rounded conversion: beyond the double range it
// gives infinity, below it zero or a subnormal.
double library_value(std::string_view text) {
    char terminated[number_scan_limit + 1] = {};
    std::memcpy(terminated, text.data(), std::min(text.size(), number_scan_limit));
#ifdef _WIN32
    // The C library there may round the last bit wrongly; from_chars does not.
    double value = 0;
    const char* const first = terminated + (terminated[0] == '+' ? 1 : 0);  // from_chars takes no plus sign
    if (std::from_chars(first, terminated + std::strlen(terminated), value).ec != std::errc::result_out_of_range)
        return value;
#endif
    return std::strtod(terminated, nullptr);
}

}  // namespace

float number_value(std::string_view text) {
    const auto quick = quick_value(text);
    const double value = quick ? *quick : library_value(text);
    if (std::fabs(value) < DBL_MIN) return std::signbit(value) ? -0.0F : 0.0F;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    if (std::fabs(value) < FLT_MIN) return std::signbit(value) ? -FLT_MIN : FLT_MIN;
    return static_cast<float>(value);
}
