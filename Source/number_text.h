// The number text: how a result is written, with 6 significant digits.
//
// The value is widened to double and written with 17 significant digits,
// rounded to nearest; these are cut to 6, rounding up when the seventh digit is
// 5 or more. Decimal exponents from -4 to 5 are written in fixed notation,
// others as d.ddddde+XXX; trailing zeros and a bare point are removed. Zero of
// either sign is "0"; infinities are "1.#INF" and "-1.#INF".
#pragma once

#include <cstddef>

// Enough for the longest text, "-1.23457e-045".
constexpr std::size_t number_text_capacity = 16;

// Writes the number text of the value to out; gives its length.
std::size_t format_number(float value, char* out);
