// Scanning a typed number and converting its text to single precision.
#include "number_reading.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

bool number_scan::take(char c) {
    if (full()) return false;
    if (is_digit(c)) {
        (exponent_letter_ ? exponent_digit_ : mantissa_digit_) = true;
    } else if (is_sign(c)) {
        if (length_ != 0 && !(exponent_letter_ && !exponent_digit_)) return false;
    } else if (c == '.') {
        if (point_ || exponent_letter_) return false;
        point_ = true;
    } else if (c == 'e' || c == 'E') {
        if (exponent_letter_) return false;
        exponent_letter_ = true;
    } else {
        return false;
    }
    text_[length_++] = c;
    capped_ = full();
    return true;
}

bool number_scan::give_back_dangling_exponent() {
    if (!exponent_letter_ || exponent_digit_ || length_ == 0) return false;
    --length_;
    return true;
}

std::optional<float> number_scan::value() const {
    if (capped_ || !mantissa_digit_) return std::nullopt;
    return number_value(text());
}

float number_value(std::string_view text) {
    const char* first = text.data();
    const char* const last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range) {
        // Rare: beyond the double range. strtod tells overflow from underflow.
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
