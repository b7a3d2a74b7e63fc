// The number text of a fixed subset of single-precision values against the
// slow reference in tools/ (the full sweep is tools/number_text_sweep).
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "number_text_reference.h"

namespace {

TEST(number_text_subset, agrees_with_the_slow_reference) {
    std::uint64_t compared = 0;
    std::uint64_t differences = 0;
    std::string difference;
    for_each_subset_pattern([&](std::uint32_t bits) {
        ++compared;
        if (number_text_agrees(bits, &difference)) return;
        if (++differences <= 10) ADD_FAILURE() << difference;
    });
    EXPECT_EQ(differences, 0U) << "of " << compared << " values";
    EXPECT_GT(compared, 1000000U);
}

// The reference must itself be right for the sweep to mean anything.
struct reference_case {
    const char* name;
    float value;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const reference_case& c) { return out << c.name; }

class number_text_reference : public testing::TestWithParam<reference_case> {};

TEST_P(number_text_reference, writes_the_known_text) {
    EXPECT_EQ(reference_number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    known, number_text_reference,
    testing::Values(reference_case{"pi_to_six", 3.14159F, "3.14159"},
                    reference_case{"rounds_up", 12.5663604736328125F, "12.5664"}, reference_case{"whole", 25.0F, "25"},
                    reference_case{"smallest_fixed", 0.0001F, "0.0001"},
                    reference_case{"largest_fixed", 999999.4F, "999999"},
                    reference_case{"below_fixed", 0.00001F, "1e-005"},
                    reference_case{"carries_into_exponent", 999999.5F, "1e+006"},
                    reference_case{"exponent", 1234567.0F, "1.23457e+006"},
                    reference_case{"half_up_on_the_seventh_digit", 12345.25F, "12345.3"},
                    reference_case{"leading_zeros", 0.0009765625F, "0.000976563"},
                    reference_case{"largest", FLT_MAX, "3.40282e+038"},
                    reference_case{"smallest_subnormal", std::numeric_limits<float>::denorm_min(), "1.4013e-045"},
                    reference_case{"negative", -2.5F, "-2.5"}, reference_case{"negative_zero", -0.0F, "0"},
                    reference_case{"infinity", std::numeric_limits<float>::infinity(), "1.#INF"},
                    reference_case{"negative_infinity", -std::numeric_limits<float>::infinity(), "-1.#INF"}),
    case_name{});

}  // namespace
