// How a typed number is scanned and what value it has.
//
// The scan takes characters one at a time while they fit, at most 20:
//   - "+" or "-" as the very first character, and after the exponent letter up
//     to the first exponent digit (any number of signs there);
//   - "." while neither a decimal point nor the exponent letter has been taken;
//   - "e" or "E" while no exponent letter has been taken;
//   - a decimal digit, always.
// An exponent letter with no exponent digit after it gives back the last
// character taken. The read fails without a mantissa digit, or when the scan
// stopped at 20 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

constexpr std::size_t number_scan_limit = 20;

class number_scan {
public:
    // Offers the next character; true when it fits and has been taken.
    bool take(char c);
    // True when the scan may take no more characters.
    [[nodiscard]] bool full() const { return length_ == number_scan_limit; }
    // Drops an exponent letter (or its signs) that no digit follows; true when
    // a character was dropped and must go back to the input.
    bool give_back_dangling_exponent();
    // The value of the text taken, or empty when the read fails.
    [[nodiscard]] std::optional<float> value() const;
    [[nodiscard]] std::string_view text() const { return {text_, length_}; }

private:
    // A sign, a decimal point or an exponent letter: true when it fits here
    // and has been noted (the caller stores it).
    bool take_mark(char c);

    char text_[number_scan_limit] = {};
    std::size_t length_ = 0;
    bool capped_ = false;  // full when a character was given back
    bool point_ = false;
    bool mantissa_digit_ = false;
    bool exponent_letter_ = false;
    bool exponent_digit_ = false;
};

// Inline: it runs for every character of every number read, so it does as
// little as it can for each. The digits come first: they are most of what is
// typed. The signs, the point and the exponent letter, a few in each number,
// are tested apart in take_mark(), and whether 20 characters were taken is
// noted only when one is given back (give_back_dangling_exponent()), not at
// every character. Together the two make a scripted session measurably faster;
// either alone does not (docs/performance.md, "Speed tricks").
inline bool number_scan::take(char c) {
    if (full()) return false;
    if (c >= '0' && c <= '9') {
        (exponent_letter_ ? exponent_digit_ : mantissa_digit_) = true;
    } else if (!take_mark(c)) {
        return false;
    }
    text_[length_++] = c;
    return true;
}

inline bool number_scan::take_mark(char c) {
    if (c == '+' || c == '-') return length_ == 0 || (exponent_letter_ && !exponent_digit_);
    if (c == '.') {
        if (point_ || exponent_letter_) return false;
        point_ = true;
        return true;
    }
    if (c == 'e' || c == 'E') {
        if (exponent_letter_) return false;
        exponent_letter_ = true;
        return true;
    }
    return false;
}

// The value of the longest leading decimal number of a text that holds a
// mantissa digit: converted to double (beyond range: infinity; below 2^-1022:
// zero), then to single precision, where a magnitude above the largest finite
// value becomes that value and a nonzero magnitude below the smallest normal
// value becomes the smallest normal value.
float number_value(std::string_view text);

inline std::optional<float> number_scan::value() const {
    if (capped_ || full() || !mantissa_digit_) return std::nullopt;
    return number_value(text());
}
