// The number text of results: six significant digits, three-digit exponents.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <ios>
#include <limits>
#include <string>

#include "console_fixture.h"
#include "number_text.h"
#include "number_text_cases.h"
#include "quorvane.h"

namespace {

class number_text : public testing::TestWithParam<text_case> {};

TEST_P(number_text, is_written_exactly) {
    SCOPED_TRACE(testing::Message() << "value: " << std::hexfloat << GetParam().value);
    char text[number_text_capacity];
    EXPECT_EQ(std::string(text, format_number(GetParam().value, text)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(values, number_text, known_number_texts(), case_name{});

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
