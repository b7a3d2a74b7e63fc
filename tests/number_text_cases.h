// Values with their known number text: the program's formatting and the slow
// reference in reference/ are both checked against this one table.
#pragma once

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <ostream>

// One value and the exact characters expected for it. Callers compare text with a std::string, so
// the contents are compared and not the pointers.
struct text_case {
    const char* name;
    float value;
    const char* text;
};

// Inline because more than one test file includes this header; GoogleTest uses it to name the row
// in a failure.
inline std::ostream& operator<<(std::ostream& out, const text_case& c) { return out << c.name; }

// The return type is deduced, so the body has to stand in the header. The rows fix the edges of
// the layout: 0.0001 is still fixed while 0.00001 becomes 1e-005, and 999999.5 rounds up to seven
// digits and so moves to 1e+006. An exact half goes up, 12345.25 to 12345.3, where rounding to
// even would give 12345.2. Negative zero loses its sign, but negative infinity keeps it.
inline auto known_number_texts() {
    constexpr float infinity = std::numeric_limits<float>::infinity();
    return testing::Values(
        text_case{"six_digits", 3.14159F, "3.14159"}, text_case{"rounded_to_six", 12.5663604736328125F, "12.5664"},
        text_case{"integer", 25.0F, "25"}, text_case{"half", 2.5F, "2.5"},
        text_case{"smallest_fixed", 0.0001F, "0.0001"}, text_case{"below_fixed", 0.00001F, "1e-005"},
        text_case{"carry_to_exponent_form", 999999.5F, "1e+006"}, text_case{"largest_fixed", 999999.0F, "999999"},
        text_case{"largest_fixed_rounded_down", 999999.4F, "999999"},
        text_case{"seven_digits", 1234567.0F, "1.23457e+006"}, text_case{"half_rounds_up", 12345.25F, "12345.3"},
        text_case{"leading_zeros_in_fixed", 0.0009765625F, "0.000976563"},
        text_case{"carry_within_fixed", 0.0009999996F, "0.001"}, text_case{"carry_through_nines", 9.999996F, "10"},
        text_case{"seventeen_digits_decide", 1.0000005F, "1"}, text_case{"largest_single", FLT_MAX, "3.40282e+038"},
        text_case{"smallest_normal", FLT_MIN, "1.17549e-038"},
        text_case{"smallest_subnormal", std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
        text_case{"exponent_form_integer", 3141590.0F, "3.14159e+006"}, text_case{"negative", -28.2743F, "-28.2743"},
        text_case{"negative_half", -2.5F, "-2.5"}, text_case{"negative_exponent_form", -1e30F, "-1e+030"},
        text_case{"zero", 0.0F, "0"}, text_case{"negative_zero", -0.0F, "0"}, text_case{"infinity", infinity, "1.#INF"},
        text_case{"negative_infinity", -infinity, "-1.#INF"});
}
