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
        key_case{"four_byte_lead_then_next_key", "\xf0\x9fQ", true},
        // The bytes special to C and to the terminal: NUL (Ctrl+Space), Delete
        // (Backspace), ESC's neighbour, each a key of its own.
        key_case{"nul_key", std::string(1, '\0'), true}, key_case{"delete_key", "\x7f", true},
        key_case{"byte_after_escape", "\x1c", true},
        // Each edge of the lead bytes' classes, on both sides.
        key_case{"lowest_continuation_byte_alone", "\x80", true},
        key_case{"highest_continuation_byte_alone", "\xbf", true},
        key_case{"lowest_two_byte_lead_begun", "\xc0", false},
        key_case{"lowest_two_byte_lead_and_continuation", "\xc0\xb0", true},
        key_case{"second_two_byte_lead_begun", "\xc1", false}, key_case{"highest_two_byte_lead_begun", "\xdf", false},
        key_case{"highest_two_byte_lead_and_continuation", "\xdf\xbf", true},
        key_case{"lowest_three_byte_lead_begun", "\xe0", false},
        key_case{"highest_three_byte_lead_begun", "\xef\xbf", false},
        key_case{"highest_three_byte_lead_and_continuations", "\xef\xbf\xbf", true},
        key_case{"lowest_four_byte_lead_begun", "\xf0", false},
        key_case{"highest_four_byte_lead_begun", "\xf7\xbf\xbf", false},
        key_case{"highest_four_byte_lead_and_continuations", "\xf7\xbf\xbf\xbf", true},
        // ø on a Latin-1 terminal: the lowest byte that begins no character.
        key_case{"lowest_byte_beginning_no_character", "\xf8", true},
        // A lead byte, then a byte of each other kind, before the character
        // is whole: only a continuation goes on with it; any other byte is
        // the next key.
        key_case{"three_byte_lead_then_next_key", "\xe3x", true},
        key_case{"three_byte_lead_then_nul", std::string("\xe3\0", 2), true},
        key_case{"lead_then_delete", "\xe3\x7f", true}, key_case{"lead_then_lowest_continuation", "\xe3\x80", false},
        key_case{"lead_then_escape", "\xe3\x1b", true}, key_case{"lead_then_another_lead", "\xe3\xc3", true},
        key_case{"lead_then_lowest_lead", "\xf0\x9f\xc0", true},
        key_case{"lead_then_byte_beginning_no_character", "\xf0\xff", true},
        // The final byte of a control sequence lies from @ to ~.
        key_case{"sequence_below_its_final_bytes", "\x1b[?", false},
        key_case{"sequence_above_its_final_bytes", "\x1b[\x7f", false}, key_case{"alt_and_escape", "\x1b\x1b", true}),
    case_name{});

}  // namespace
