// Fuzz target: read_number on any bytes, checked against a slow model.
//
// A first byte from 0xC0 up puts a run of blanks in front of the rest, so that
// the number straddles the end of the console's 64 KiB input buffer. The
// read must take white space and then at most 20 characters, leave exactly
// the rest, and give the model's value bit for bit.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "console_stream.h"
#include "memory_console.h"
#include "quorvane.h"

namespace {

constexpr std::size_t buffer_size = 65536;

struct model_read {
    std::size_t white_space = 0;  // bytes skipped before the number
    std::size_t taken = 0;        // bytes of the number taken, after any give-back
    std::optional<float> value;
};

bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Single precision from the double that strtod gave: beyond the largest finite
// value, that value; nonzero below the smallest normal, that value; else the
// nearest single, ties to even.
float to_single(double wide) {
    const double largest = std::ldexp(2.0 - std::ldexp(1.0, -23), 127);
    const double smallest_normal = std::ldexp(1.0, -126);
    const double magnitude = std::fabs(wide);
    float single = 0;
    if (magnitude == 0) {
        single = 0;
    } else if (magnitude > largest) {
        single = std::numeric_limits<float>::max();
    } else if (magnitude < smallest_normal) {
        single = std::numeric_limits<float>::min();
    } else {
        // The two singles around the magnitude, then the nearer (even on a tie).
        float below = static_cast<float>(std::nextafter(magnitude, 0.0));  // may already be the answer
        while (static_cast<double>(below) > magnitude) below = std::nextafterf(below, 0.0F);
        while (static_cast<double>(std::nextafterf(below, FLT_MAX)) <= magnitude)
            below = std::nextafterf(below, FLT_MAX);
        const float above = std::nextafterf(below, FLT_MAX);
        const double gap_below = magnitude - static_cast<double>(below);
        const double gap_above = static_cast<double>(above) - magnitude;
        if (gap_below < gap_above) {
            single = below;
        } else if (gap_above < gap_below) {
            single = above;
        } else {
            single = (std::bit_cast<std::uint32_t>(below) & 1U) == 0 ? below : above;
        }
    }
    return std::signbit(wide) ? -single : single;
}

model_read model(const std::string& input) {
    model_read read;
    while (read.white_space < input.size() && blank(static_cast<unsigned char>(input[read.white_space]))) {
        ++read.white_space;
    }
    std::string text;
    bool point = false;
    bool letter = false;
    bool mantissa_digit = false;
    bool exponent_digit = false;
    for (std::size_t i = read.white_space; i < input.size() && text.size() < 20; ++i) {
        const char c = input[i];
        const bool digit = c >= '0' && c <= '9';
        bool fits = digit;
        if (c == '+' || c == '-') fits = text.empty() || (letter && !exponent_digit);
        if (c == '.') fits = !point && !letter;
        if (c == 'e' || c == 'E') fits = !letter;
        if (!fits) break;
        if (digit && letter) exponent_digit = true;
        if (digit && !letter) mantissa_digit = true;
        point = point || c == '.';
        letter = letter || c == 'e' || c == 'E';
        text.push_back(c);
    }
    const bool twenty = text.size() == 20;
    if (letter && !exponent_digit) text.pop_back();
    read.taken = text.size();
    if (twenty || !mantissa_digit) return read;
    double wide = std::strtod(text.c_str(), nullptr);
    if (std::fabs(wide) < DBL_MIN) wide = std::copysign(0.0, wide);  // below the normal doubles: zero
    read.value = to_single(wide);
    return read;
}

std::string unread_input() {
    std::string rest;
    for (int byte = peek_input_byte(); byte >= 0; byte = peek_input_byte()) {
        rest.push_back(static_cast<char>(byte));
        take_input_byte();
    }
    return rest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t padding = data[0] < 0xC0 ? 0 : buffer_size - (data[0] & 0x3F);
    attach_memory_console(data + 1, size - 1, padding);
    const std::optional<float> value = read_number();
    const bool exhausted = input_exhausted();
    const std::string rest = unread_input();

    // The blanks in front are white space like any other: the model starts behind them.
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const model_read expected = model(input);
    require(expected.taken <= 20, "the model took more than 20 characters");
    require(rest == input.substr(expected.white_space + expected.taken), "the read left other bytes than the model");
    require(value.has_value() == expected.value.has_value(), "the read and the model disagree on failure");
    if (value) {
        require(std::bit_cast<std::uint32_t>(*value) == std::bit_cast<std::uint32_t>(*expected.value),
                "the read and the model disagree on the value");
    }
    require(exhausted == (expected.taken == 0 && expected.white_space == input.size()),
            "the end of input was noted wrongly");
    return 0;
}
