// Where one key press ends in the bytes a terminal sends.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>

#include "key_press.h"

namespace {

struct key_case {
    const char* name;
    std::string bytes;
    bool complete;
};

std::ostream& operator<<(std::ostream& out, const key_case& c) { return out << c.name; }

class key_press : public testing::TestWithParam<key_case> {};

TEST_P(key_press, is_complete_only_when_whole) {
    const auto& bytes = GetParam().bytes;
    SCOPED_TRACE("bytes: " + visible(bytes));
    EXPECT_EQ(key_complete(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    keys, key_press,
    testing::Values(
        key_case{"nothing", "", false}, key_case{"letter", "x", true}, key_case{"enter", "\n", true},
        key_case{"lone_escape", "\x1b", false}, key_case{"alt_letter", "\x1bx", true},
        key_case{"arrow_begun", "\x1b[", false}, key_case{"arrow", "\x1b[A", true},
        key_case{"function_key_begun", "\x1b[15", false}, key_case{"function_key", "\x1b[15~", true},
        key_case{"function_key_ending_in_at_sign", "\x1b[23@", true}, key_case{"ss3_begun", "\x1bO", false},
        key_case{"ss3_key", "\x1bOP", true}, key_case{"utf8_begun", "\xc3", false},
        key_case{"utf8_two_bytes", "\xc3\xa9", true}, key_case{"utf8_three_begun", "\xe2\x82", false},
        key_case{"utf8_three_bytes", "\xe2\x82\xac", true}, key_case{"utf8_three_lowest_lead_begun", "\xe0\xa4", false},
        key_case{"utf8_three_bytes_lowest_lead", "\xe0\xa4\x85", true},
        key_case{"utf8_four_begun", "\xf0\x9f\x98", false}, key_case{"utf8_four_bytes", "\xf0\x9f\x98\x80", true},
        key_case{"latin1_byte_no_utf8_begins_with", "\xff", true}, key_case{"continuation_byte_alone", "\xa9", true},
        key_case{"two_byte_lead_then_next_key", "\xc3Q", true},
        key_case{"four_byte_lead_then_next_key", "\xf0\x9fQ", true}),
    case_name{});

}  // namespace
