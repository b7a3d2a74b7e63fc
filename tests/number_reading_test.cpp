// Reading numbers and selections: the value, the failure, and exactly which
// bytes stay for the next read.
#include <gtest/gtest.h>

#include "case_name.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>

#include "console_fixture.h"
#include "console_stream.h"
#include "number_reading.h"
#include "quorvane.h"

namespace {

// One row of the table: typed is the whole input, and left is what must still be unread after a
// single read_number, whether that read succeeds or fails.
struct reading_case {
    const char* name;
    std::string typed;
    std::optional<float> value;  // empty: the read fails
    std::string left;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name; without
// it the row would be dumped as raw bytes.
std::ostream& operator<<(std::ostream& out, const reading_case& c) { return out << c.name; }

class number_read : public testing::TestWithParam<reading_case> {};

TEST_P(number_read, gives_the_value_and_leaves_the_rest) {
    const reading_case& c = GetParam();
    // The rows that cross a read are more than 65,000 spaces long with the number at their end, so
    // only the tail of a long input goes into the trace.
    SCOPED_TRACE("typed: " + visible(c.typed.size() > 100 ? c.typed.substr(c.typed.size() - 100) : c.typed) +
                 (c.typed.size() > 100 ? " (its last 100 bytes)" : ""));
    console_fixture console(c.typed);
    const std::optional<float> value = read_number();
    // This must be an ASSERT: the comparison below dereferences both optionals, which holds only
    // once they agree on having a value.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
        EXPECT_EQ(*value, *c.value);
        // -0.0F == 0.0F is true, so the comparison above cannot tell a lost sign. The rows that
        // expect -0.0F depend on this line.
        EXPECT_EQ(std::signbit(*value), std::signbit(*c.value));
    }
    // Checked after a failed read too, because failure does not put the text back: "+-5\n" fails
    // with the plus sign gone and "-5\n" left.
    EXPECT_EQ(console.unread_input(), c.left);
    // This holds even for "42" with nothing behind it: meeting the end of input after a digit ends
    // the number but does not count as exhausted input.
    EXPECT_FALSE(input_exhausted());
}

// Nineteen characters are the most that still read as a number. The rows below append to this to
// test the twentieth, which makes the read fail even when it is a zero.
const std::string digits19 = "1234567890123456789";

// At most one character is given back: "7e+-x" leaves "-x", so the letter and the first sign are
// lost. Twenty characters fail, and the twentieth is taken unless it is the one given back, as in
// the row ending in "e5". Values pass through double: 16777217 is exact there and becomes 16777216
// as a single. Too large gives FLT_MAX; too small for a normal single gives FLT_MIN, but below the
// smallest normal double, about 2.225e-308, the result is zero, so 2.3e-308 and 2.2e-308 differ.
// The "\xA0" literals are split because the escape would otherwise swallow the 5.
INSTANTIATE_TEST_SUITE_P(
    typed, number_read,
    testing::Values(
        reading_case{"plain", "2.5\n", 2.5F, "\n"}, reading_case{"leading_point", ".5\n", 0.5F, "\n"},
        reading_case{"trailing_point", "5.\n", 5.0F, "\n"}, reading_case{"exponent", "1E-3\n", 1e-3F, "\n"},
        reading_case{"exponent_with_plus", "2.5e+1\n", 25.0F, "\n"}, reading_case{"plus_sign", "+7\n", 7.0F, "\n"},
        reading_case{"negative_zero", "-0\n", -0.0F, "\n"}, reading_case{"second_point_stays", "1.2.3\n", 1.2F, ".3\n"},
        reading_case{"trailing_sign_stays", "5-\n", 5.0F, "-\n"}, reading_case{"letters_stay", "7abc\n", 7.0F, "abc\n"},
        reading_case{"sign_after_first_stays", "+-5\n", std::nullopt, "-5\n"},
        reading_case{"many_exponent_signs_taken", "1e+-5\n", 1.0F, "\n"},
        reading_case{"exponent_letter_given_back", "7e\n", 7.0F, "e\n"},
        reading_case{"exponent_sign_given_back", "7e+\n", 7.0F, "+\n"},
        reading_case{"last_of_many_signs_given_back", "7e+-x\n", 7.0F, "-x\n"},
        reading_case{"point_after_exponent_stays", "1e5.5\n", 1e5F, ".5\n"},
        reading_case{"sign_after_exponent_digit_stays", "3e0-4\n", 3.0F, "-4\n"},
        reading_case{"second_exponent_letter_stays", "1e5E3\n", 1e5F, "E3\n"},
        reading_case{"leading_zeros_not_significant", "0001e36\n", 1e36F, "\n"},
        reading_case{"leading_zeros_after_point", "0.0001e40\n", 1e36F, "\n"},
        reading_case{"exponent_beyond_int", "1e4294967297\n", FLT_MAX, "\n"},
        reading_case{"negative_exponent_beyond_int", "1e-4294967297\n", 0.0F, "\n"},
        reading_case{"white_space_skipped", " \t\v\f\r\n\n 3 4\n", 3.0F, " 4\n"},
        reading_case{"no_digit_is_no_white_space",
                     "\xA0"
                     "5\n",
                     std::nullopt,
                     "\xA0"
                     "5\n"},
        reading_case{"above_single_range", "1e39\n", FLT_MAX, "\n"},
        reading_case{"above_double_range", "1e400\n", FLT_MAX, "\n"},
        reading_case{"below_negative_range", "-1e39\n", -FLT_MAX, "\n"},
        reading_case{"below_single_normal", "1e-39\n", FLT_MIN, "\n"},
        reading_case{"negative_below_single_normal", "-1e-39\n", -FLT_MIN, "\n"},
        reading_case{"below_double_normal", "1e-310\n", 0.0F, "\n"},
        reading_case{"below_double_range", "1e-400\n", 0.0F, "\n"},
        reading_case{"negative_above_double_range", "-1e400\n", -FLT_MAX, "\n"},
        reading_case{"negative_below_double_range", "-1e-400\n", -0.0F, "\n"},
        reading_case{"plus_signs_above_double_range", "+1e+400\n", FLT_MAX, "\n"},
        reading_case{"plus_sign_below_double_range", "+.5E-400\n", 0.0F, "\n"},
        reading_case{"rounds_through_double", "16777217\n", 16777216.0F, "\n"},
        reading_case{"large_power_in_range", "1.5e30\n", static_cast<float>(1.5e30), "\n"},
        reading_case{"small_power_in_range", "6.25e-37\n", static_cast<float>(6.25e-37), "\n"},
        reading_case{"a_little_above_single_normal", "5e-38\n", static_cast<float>(5e-38), "\n"},
        reading_case{"many_digits_small_power", "0.00000000000000123\n", static_cast<float>(1.23e-15), "\n"},
        reading_case{"largest_single_typed", "3.40282347e38\n", FLT_MAX, "\n"},
        reading_case{"just_beyond_largest_single", "3.40282357e38\n", FLT_MAX, "\n"},
        reading_case{"smallest_normal_typed", "1.17549435e-38\n", FLT_MIN, "\n"},
        reading_case{"just_above_double_normal", "2.3e-308\n", FLT_MIN, "\n"},
        reading_case{"just_below_double_normal", "-2.2e-308\n", -0.0F, "\n"},
        reading_case{"nineteen_characters", digits19 + "\n", 1234567890123456789.0F, "\n"},
        reading_case{"twenty_characters_fail", digits19 + "0\n", std::nullopt, "\n"},
        reading_case{"twenty_taken_the_rest_stays", digits19 + "01\n", std::nullopt, "1\n"},
        reading_case{"cap_fails_despite_give_back", digits19 + "e5\n", std::nullopt, "e5\n"},
        reading_case{"nothing_fits", "abc\n", std::nullopt, "abc\n"},
        reading_case{"sign_alone", "-\n", std::nullopt, "\n"}, reading_case{"point_alone", ".\n", std::nullopt, "\n"},
        reading_case{"exponent_alone", "e5\n", std::nullopt, "\n"},
        reading_case{"number_at_end_of_input", "42", 42.0F, ""},
        // The input is read 65,536 bytes at a time: the number ends a read, and
        // what it gives back was taken before the next read.
        reading_case{"sign_given_back_across_a_read", std::string(65533, ' ') + "3e-.5\n", 3.0F, "-.5\n"},
        reading_case{"letter_given_back_across_a_read", std::string(65534, ' ') + "3e.5\n", 3.0F, "e.5\n"}),
    case_name{});

TEST(number_read, text_with_more_digits_than_fit_a_double_is_rounded_once) {
    // 0.1 with 19 digits: the nearest double, then the nearest single.
    console_fixture console("0.10000000000000001\n");
    // The text is 19 characters long, just inside the limit. An empty optional never equals a
    // value, so a failed read fails here as well.
    EXPECT_EQ(read_number(), 0.1F);
}

TEST(number_read, only_ascii_digits_and_white_space_count) {
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        // The count constructor keeps a NUL byte as a real character; building the string from a C
        // string would drop it and all that follows.
        console_fixture console(std::string(1, c) + "1\n");
        const std::optional<float> value = read_number();
        const bool white = (byte >= 0x09 && byte <= 0x0D) || byte == ' ';
        // A sign or a point needs the 1 behind it to make a number: "+1", "-1" and ".1" all read.
        const bool starts_number = (byte >= '0' && byte <= '9') || c == '+' || c == '-' || c == '.';
        EXPECT_EQ(value.has_value(), white || starts_number) << "byte " << byte;
        if (byte >= '0' && byte <= '9') {
            // A digit joins the 1 that follows: for '3' the input is "31" and the value 3 * 10 + 1
            // = 31.
            EXPECT_EQ(*value, static_cast<float>((byte - '0') * 10 + 1)) << "byte " << byte;
        }
        // No byte is the end of the input (NUL to C, 0xFF as a plain char):
        // one that the scan does not take stays for the next read, with its
        // line (an exponent letter is taken, with the 1 as its digit).
        EXPECT_FALSE(input_exhausted()) << "byte " << byte;
        const bool taken = white || starts_number || c == 'e' || c == 'E';
        EXPECT_EQ(console.unread_input(), taken ? "\n" : std::string(1, c) + "1\n") << "byte " << byte;
    }
}

// Here the end comes while white space is still being skipped, before any character of a number,
// and that does exhaust the input.
TEST(number_read, end_of_input_before_a_number_exhausts_the_input) {
    console_fixture console(" \n\t");
    EXPECT_EQ(read_number(), std::nullopt);
    EXPECT_TRUE(input_exhausted());
}

// The selection takes one byte and no more, so the number starts at the 2. The line end stays, and
// a later read skips it as white space.
TEST(number_read, several_items_on_one_line_need_no_further_input) {
    console_fixture console("12\n");
    EXPECT_EQ(read_selection(), '1');
    EXPECT_EQ(read_number(), 2.0F);
    EXPECT_EQ(console.unread_input(), "\n");
}

// Line ends are skipped like blanks, and the x needs none behind it. Only the third read, which
// finds nothing at all, reports the end.
TEST(selection_read, skips_blanks_and_empty_lines) {
    console_fixture console("  \n\n\t3x");
    EXPECT_EQ(read_selection(), '3');
    EXPECT_EQ(read_selection(), 'x');
    EXPECT_EQ(read_selection(), std::nullopt);
    EXPECT_TRUE(input_exhausted());
}

TEST(selection_read, takes_any_other_byte) {
    // The length is given because the literal starts with NUL; without it the string would be
    // empty. As a signed char 0xFF equals -1, the usual EOF, so the end has to be told by the
    // empty optional and not by a byte value.
    console_fixture console(std::string("\0\x80\xff", 3));
    EXPECT_EQ(read_selection(), '\0');
    EXPECT_EQ(read_selection(), '\x80');
    EXPECT_EQ(read_selection(), '\xff');
}

TEST(prompt, reaches_the_output_when_the_read_begins) {
    console_fixture console("5\n");
    write_prompt("enter->");
    // The prompt is still buffered at this point. The read has no input at hand and must fetch
    // some, and that writes the pending output first.
    EXPECT_EQ(console.written(), "");
    EXPECT_EQ(read_number(), 5.0F);
    EXPECT_EQ(console.written(), "enter->");
}

}  // namespace
