// The results, from inputs as typed to the number shown.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "calculations.h"
#include "console_fixture.h"
#include "number_text.h"
#include "quorvane.h"

namespace {

enum class screen { circle, pythagorean, triangle };

struct calculation_case {
    const char* name;
    screen which;
    const char* typed;  // the inputs as typed, in the order of the prompts
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const calculation_case& c) { return out << c.name; }

class calculation : public testing::TestWithParam<calculation_case> {};

TEST_P(calculation, shows_the_result) {
    const calculation_case& c = GetParam();
    SCOPED_TRACE("typed: " + visible(c.typed));
    console_fixture console(c.typed);
    const float first = read_number().value();
    float result = 0;
    switch (c.which) {
    case screen::circle:
        result = circle_area(first);
        break;
    case screen::pythagorean:
        result = hypotenuse_square(first, read_number().value());
        break;
    case screen::triangle:
        result = triangle_area(first, read_number().value());
        break;
    }
    char text[number_text_capacity];
    EXPECT_EQ(std::string(text, format_number(result, text)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    typed, calculation,
    testing::Values(
        calculation_case{"circle_0", screen::circle, "0", "0"},
        calculation_case{"circle_1", screen::circle, "1", "3.14159"},
        calculation_case{"circle_2", screen::circle, "2", "12.5664"},
        calculation_case{"circle_2_5", screen::circle, "2.5", "19.6349"},
        calculation_case{"circle_negative", screen::circle, "-3", "28.2743"},
        calculation_case{"circle_small", screen::circle, "0.001", "3.14159e-006"},
        calculation_case{"circle_1000", screen::circle, "1000", "3.14159e+006"},
        calculation_case{"circle_123456", screen::circle, "123456", "4.78822e+010"},
        calculation_case{"circle_overflow", screen::circle, "1e20", "1.#INF"},
        // Last digits that need every step in double precision: the
        // square (0.51), the constant 3.14159 as a double (0.578) and
        // the product (17, 0.00017). In single precision each of
        // them shows one unit more or less in the sixth digit.
        calculation_case{"circle_square_in_double", screen::circle, "0.51", "0.817128"},
        calculation_case{"circle_constant_in_double", screen::circle, "0.578", "1.04955"},
        calculation_case{"circle_product_in_double", screen::circle, "17", "907.919"},
        calculation_case{"circle_small_product_in_double", screen::circle, "0.00017", "9.07919e-008"},
        calculation_case{"circle_underflow", screen::circle, "1e-30", "0"},
        // The square, 4e-46, is below the single-precision range; times 3.14159 it is not.
        calculation_case{"circle_square_below_single", screen::circle, "2e-23", "1.4013e-045"},
        calculation_case{"pythagorean_3_4", screen::pythagorean, "3 4", "25"},
        calculation_case{"pythagorean_5_12", screen::pythagorean, "5 12", "169"},
        calculation_case{"pythagorean_1_1", screen::pythagorean, "1 1", "2"},
        calculation_case{"pythagorean_fractions", screen::pythagorean, "0.1 0.2", "0.05"},
        calculation_case{"pythagorean_1000_5", screen::pythagorean, "1000 5", "1.00003e+006"},
        calculation_case{"pythagorean_overflow", screen::pythagorean, "1e20 1e20", "1.#INF"},
        // The square of side A (0.275), of side B (4107, 0.575) and
        // the sum each in double precision.
        calculation_case{"pythagorean_square_of_a_in_double", screen::pythagorean, "0.275 1", "1.07563"},
        calculation_case{"pythagorean_square_of_b_in_double", screen::pythagorean, "1 4107", "1.68675e+007"},
        calculation_case{"pythagorean_sum_in_double", screen::pythagorean, "1 0.575", "1.33062"},
        calculation_case{"triangle_3_4", screen::triangle, "3 4", "6"},
        calculation_case{"triangle_7_3", screen::triangle, "7 3", "10.5"},
        calculation_case{"triangle_10_half", screen::triangle, "10 0.5", "2.5"},
        calculation_case{"triangle_rounds_half_up", screen::triangle, "24690.5 1", "12345.3"},
        calculation_case{"triangle_negative_zero", screen::triangle, "-3 0", "0"},
        calculation_case{"triangle_subnormal", screen::triangle, "1e-20 1e-20", "4.99997e-041"},
        calculation_case{"triangle_underflow", screen::triangle, "1e-30 1e-30", "0"},
        calculation_case{"triangle_overflow", screen::triangle, "1e30 1e30", "1.#INF"},
        calculation_case{"triangle_negative_overflow", screen::triangle, "-1e30 1e30", "-1.#INF"},
        calculation_case{"triangle_clamped_input", screen::triangle, "1e400 1", "1.70141e+038"},
        // Half of this base is below the normal single-precision
        // range: halved in single precision it would lose its last bit.
        calculation_case{"triangle_half_base_in_double", screen::triangle, "1.17555307e-38 1e36", "0.00587776"},
        calculation_case{"triangle_rounds_down_to_largest", screen::triangle, "3.4022359e38 2.0003455",
                         "3.40282e+038"}),
    case_name{});

TEST(round_to_single, overflows_exactly_at_half_a_unit_above_the_largest) {
    constexpr double half_unit_above = 0x1.ffffffp127;
    EXPECT_EQ(round_to_single(std::nextafter(half_unit_above, 0.0)), FLT_MAX);
    EXPECT_TRUE(std::isinf(round_to_single(half_unit_above)));
    EXPECT_EQ(round_to_single(-std::nextafter(half_unit_above, 0.0)), -FLT_MAX);
    EXPECT_EQ(round_to_single(-half_unit_above), -std::numeric_limits<float>::infinity());
}

TEST(triangle_area, keeps_the_sign_of_a_negative_zero) { EXPECT_TRUE(std::signbit(triangle_area(-3.0F, 0.0F))); }

}  // namespace
