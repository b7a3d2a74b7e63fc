// The number text of results: six significant digits, three-digit exponents.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "console_fixture.h"
#include "number_text.h"
#include "quorvane.h"

namespace {

struct text_case {
    const char* name;
    float value;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const text_case& c) { return out << c.name; }

class number_text : public testing::TestWithParam<text_case> {};

TEST_P(number_text, is_written_exactly) {
    char text[number_text_capacity];
    EXPECT_EQ(std::string(text, format_number(GetParam().value, text)), GetParam().text);
}

constexpr float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    values, number_text,
    testing::Values(
        text_case{"six_digits", 3.14159F, "3.14159"}, text_case{"rounded_to_six", 12.5663604736328125F, "12.5664"},
        text_case{"integer", 25.0F, "25"}, text_case{"half", 2.5F, "2.5"},
        text_case{"smallest_fixed", 0.0001F, "0.0001"}, text_case{"below_fixed", 0.00001F, "1e-005"},
        text_case{"carry_to_exponent_form", 999999.5F, "1e+006"}, text_case{"largest_fixed", 999999.0F, "999999"},
        text_case{"seven_digits", 1234567.0F, "1.23457e+006"}, text_case{"half_rounds_up", 12345.25F, "12345.3"},
        text_case{"leading_zeros_in_fixed", 0.0009765625F, "0.000976563"},
        text_case{"carry_within_fixed", 0.0009999996F, "0.001"}, text_case{"carry_through_nines", 9.999996F, "10"},
        text_case{"seventeen_digits_decide", 1.0000005F, "1"}, text_case{"largest_single", FLT_MAX, "3.40282e+038"},
        text_case{"smallest_normal", FLT_MIN, "1.17549e-038"},
        text_case{"smallest_subnormal", std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
        text_case{"exponent_form_integer", 3141590.0F, "3.14159e+006"}, text_case{"negative", -28.2743F, "-28.2743"},
        text_case{"negative_exponent_form", -1e30F, "-1e+030"}, text_case{"zero", 0.0F, "0"},
        text_case{"negative_zero", -0.0F, "0"}, text_case{"infinity", infinity, "1.#INF"},
        text_case{"negative_infinity", -infinity, "-1.#INF"}),
    case_name{});

TEST(result_line, is_label_number_and_line_end) {
    console_fixture console("");
    write_result("the area of the circle is ", 12.5663604736328125F);
    EXPECT_EQ(console.output(), "the area of the circle is 12.5664\n");
}

TEST(screen_frame, has_rules_of_the_given_length) {
    console_fixture console("");
    show_screen_frame("Quorvane v3.0rc2 Area of a Circle", 16);
    EXPECT_EQ(console.output(),
              "Quorvane v3.0rc2 Area of a Circle\n----------------\nView  Window  Help\n----------------\n");
}

}  // namespace
