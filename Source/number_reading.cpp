// Scanning a typed number and converting its text to single precision.
#include "number_reading.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

bool number_scan::give_back_dangling_exponent() {
    if (!exponent_letter_ || exponent_digit_ || length_ == 0) return false;
    capped_ = full();
    --length_;
    return true;
}

namespace {

// The correctly rounded double of the longest leading decimal number; beyond
// the double range, infinity with the text's sign, below it zero.
double double_value(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (text.starts_with('+')) text.remove_prefix(1);  // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc::result_out_of_range) return value;
    // Out of range. In at most 19 characters a mantissa that is not zero lies
    // between 1e-18 and 1e19, so the exponent's sign tells which way: a minus
    // sign after the first character can only be that sign.
    const std::string_view number(text.data(), static_cast<std::size_t>(end - text.data()));
    const double magnitude = number.find('-', 1) == std::string_view::npos ? HUGE_VAL : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace

float number_value(std::string_view text) {
    const double value = double_value(text);
    if (std::fabs(value) < DBL_MIN) return std::signbit(value) ? -0.0F : 0.0F;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    if (std::fabs(value) < FLT_MIN) return std::signbit(value) ? -FLT_MIN : FLT_MIN;
    return static_cast<float>(value);
}
