// The number text of results: six significant digits, three-digit exponents.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <ios>
#include <limits>
#include <ostream>
#include <string>

#include "console_fixture.h"
#include "number_text.h"
#include "number_text_cases.h"
#include "quorvane.h"
#include "transcript.h"

namespace {

class number_text : public testing::TestWithParam<text_case> {};

TEST_P(number_text, is_written_exactly) {
    // Hexfloat shows the value exactly; the default six digits could print two neighbouring
    // singles alike.
    SCOPED_TRACE(testing::Message() << "value: " << std::hexfloat << GetParam().value);
    char text[number_text_capacity];
    // What format_number returns bounds the string, so the test does not rely on a terminating NUL
    // in the buffer.
    EXPECT_EQ(std::string(text, format_number(GetParam().value, text)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(values, number_text, known_number_texts(), case_name{});

TEST(result_line, is_label_number_and_line_end) {
    console_fixture console("");
    // The value is exactly 4 * 3.14159F. Its first seven digits are 1256636, and the last 6 rounds
    // the text up to 12.5664.
    write_result(circle_label, 12.5663604736328125F);
    EXPECT_EQ(console.output(), circle_label + "12.5664\n");
}

TEST(screen_frame, has_rules_of_the_given_length) {
    console_fixture console("");
    // The length comes from the program's own screen data and the expected rule from the
    // transcript, so the two must agree for this to pass.
    show_screen_frame(circle_title, circle_area_text.rule_length);
    EXPECT_EQ(console.output(), circle_title + "\n" + circle_rule + "\n" + menu_bar_text + "\n" + circle_rule + "\n");
}

// Every length is written whole: the screens' own, and rules longer than any
// run of hyphens the frame writes at once.
struct rule_case {
    const char* name;
    std::size_t length;
};

// Names the row in GoogleTest's failure output in place of its raw bytes.
std::ostream& operator<<(std::ostream& out, const rule_case& c) { return out << c.name; }

class screen_frame_rule : public testing::TestWithParam<rule_case> {};

TEST_P(screen_frame_rule, is_never_shortened) {
    console_fixture console("");
    show_screen_frame("Title", GetParam().length);
    // The expected rule is built from the length alone. Length 0 gives an empty string, yet both
    // line ends must still appear, leaving an empty line above and below the menu bar.
    const std::string rule(GetParam().length, '-');
    EXPECT_EQ(console.output(), "Title\n" + rule + "\n" + menu_bar_text + "\n" + rule + "\n");
}

// The lengths run from no hyphen at all to 80, with 32 and 33 as neighbours, so a rule cut short
// or one hyphen too long shows up as a difference.
INSTANTIATE_TEST_SUITE_P(lengths, screen_frame_rule,
                         testing::Values(rule_case{"none", 0}, rule_case{"one", 1}, rule_case{"circle", 16},
                                         rule_case{"menu_and_pythagorean", 17}, rule_case{"triangle", 21},
                                         rule_case{"twenty_five", 25}, rule_case{"thirty_two", 32},
                                         rule_case{"thirty_three", 33}, rule_case{"sixty_four", 64},
                                         rule_case{"eighty", 80}),
                         case_name{});

}  // namespace
