// A slow second way to the number text, written apart from format_number: the
// C library's correctly rounded 17-digit conversion, the 6-digit rounding done
// in integer arithmetic on its digits, and the layout built up as a string.
// The sweep tool and the subset test compare format_number with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The number text of the value, made the slow way.
std::string reference_number_text(float value);

// True when the bit pattern is a NaN (those are never formatted).
bool is_nan_pattern(std::uint32_t bits);

// Compares format_number with the reference for one bit pattern; true when
// the two texts are the same. On a difference, describes it in `difference`.
bool number_text_agrees(std::uint32_t bits, std::string* difference);

// Every bit pattern of the fixed subset, both signs: the neighbourhood of each
// power of ten, every value whose 6-digit rounding carries into the next power
// of ten, and a stride through all the rest. A pattern may come more than once.
void for_each_subset_pattern(const std::function<void(std::uint32_t)>& visit);
