// The number text of a fixed subset of single-precision values against the
// slow reference in reference/ (the full sweep is tests/reference/number_text_sweep).
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <string>

#include "number_text_cases.h"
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
class number_text_reference : public testing::TestWithParam<text_case> {};

TEST_P(number_text_reference, writes_the_known_text) {
    SCOPED_TRACE(testing::Message() << "value: " << std::hexfloat << GetParam().value);
    EXPECT_EQ(reference_number_text(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(known, number_text_reference, known_number_texts(), case_name{});

}  // namespace
