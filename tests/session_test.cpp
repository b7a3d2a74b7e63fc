// Whole sessions through pipes: byte-exact transcripts and exit statuses.
#include <gtest/gtest.h>

#include "case_name.h"

#include <string>
#include <string_view>

#include "run_program.h"
#include "transcript.h"

namespace {

const std::string paused_then_cleared = pause_in_pipe + "\f";
const std::string invalid = "\n\n" + invalid_selection_text + "\n" + paused_then_cleared;

const std::string circle = "\f" + circle_frame + radius_prompt;
const std::string pythagorean = "\f" + screen_frame(pythagorean_text) + side_a_prompt;
const std::string triangle = "\f" + screen_frame(triangle_area_text) + base_prompt;

std::string circle_result(const std::string& number) { return circle_label + number + "\n" + paused_then_cleared; }

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Every digit that begins no menu item's line, each followed by a blank.
std::string digits_of_no_item() {
    std::string digits;
    for (char digit = '0'; digit <= '9'; ++digit) {
        bool item = digit == quit_menu_line[0];
        for (const calculation_texts& screen : calculation_screen_texts) item = item || digit == screen.menu_line[0];
        if (!item) digits += std::string(1, digit) + " ";
    }
    return digits;
}
const std::string no_item_digits = digits_of_no_item();
// Upper-case letters that choose no menu item, the menu bar's View, Window
// and Help among them; a new screen's letter is taken out of them.
const std::string no_item_letters = "B D O R S U V W H ";

struct session_case {
    const char* name;
    std::string input;
    std::string output;
    int status;
};

std::ostream& operator<<(std::ostream& out, const session_case& c) { return out << c.name; }

class session : public testing::TestWithParam<session_case> {};

TEST_P(session, writes_exactly_the_transcript) {
    const session_case& c = GetParam();
    SCOPED_TRACE("input: " + visible(c.input.size() > 200 ? c.input.substr(0, 200) : c.input) +
                 (c.input.size() > 200 ? " (its first 200 bytes)" : ""));
    // Far more than the transcript: the program goes on writing, and is
    // stopped at once rather than read until the time is up.
    const std::size_t bound = 2 * c.output.size() + 4096;
    const program_run run = run_program(c.input, bound);
    ASSERT_FALSE(run.cut_off) << "the program wrote more than " << bound << " bytes, where the transcript has "
                              << c.output.size() << "; its last 200 bytes: "
                              << visible(std::string_view(run.output).substr(run.output.size() - 200));
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(
    pipes, session,
    testing::Values(
        session_case{"circle_from_one_line_then_quit", "12\n4\n", menu + circle + circle_result("12.5664") + menu, 0},
        session_case{"quit_with_Q", "Q\n", menu, 0},
        session_case{"every_screen_by_letter", "C 1\nP 3 4\nT\n7\n3\n4\n",
                     menu + circle + circle_result("3.14159") + menu + pythagorean + side_b_prompt + hypotenuse_label +
                         "25\n" + paused_then_cleared + menu + triangle + height_prompt + triangle_label + "10.5\n" +
                         paused_then_cleared + menu,
                     0},
        session_case{"lower_case_q_is_invalid", "q\n4\n", menu + invalid + menu, 0},
        session_case{"leftover_x_is_the_next_selection", "9x\n4\n", menu + invalid + menu + invalid + menu, 0},
        session_case{"nul_and_high_bytes_are_invalid", std::string("\0\x80\n4\n", 4),
                     menu + invalid + menu + invalid + menu, 0},
        // Every other kind of selection byte is invalid, one message for each.
        session_case{"digits_of_no_item_are_invalid", no_item_digits + "\n4\n",
                     menu + repeated(invalid + menu, static_cast<int>(no_item_digits.size() / 2)), 0},
        session_case{"lower_case_screen_letters_are_invalid", "c p t\n4\n", menu + repeated(invalid + menu, 3), 0},
        session_case{"other_upper_case_letters_are_invalid", no_item_letters + "\n4\n",
                     menu + repeated(invalid + menu, static_cast<int>(no_item_letters.size() / 2)), 0},
        // Those that begin a number among them, and the neighbours of the digits.
        session_case{"punctuation_is_invalid", "+ - . / : ~\n4\n", menu + repeated(invalid + menu, 6), 0},
        session_case{"control_bytes_that_are_no_white_space_are_invalid", "\x01 \x08 \x0e \x1b \x1f\n4\n",
                     menu + repeated(invalid + menu, 5), 0},
        session_case{"delete_is_invalid", "\x7f\n4\n", menu + invalid + menu, 0},
        // Next line and no-break space are white space to some programs; 0xFF
        // is -1, the end of input, as a plain char.
        session_case{"next_line_no_break_space_and_0xFF_are_invalid", "\x85 \xa0 \xff\n4\n",
                     menu + repeated(invalid + menu, 3), 0},
        // A character of several bytes (UTF-8) is one selection, one answer:
        // é, €, an emoji, two characters typed together.
        session_case{"two_byte_character_is_one_selection", "\xc3\xa9\n4\n", menu + invalid + menu, 0},
        session_case{"three_byte_character_is_one_selection", "\xe2\x82\xac\n4\n", menu + invalid + menu, 0},
        session_case{"four_byte_character_is_one_selection", "\xf0\x9f\x98\x80\n4\n", menu + invalid + menu, 0},
        session_case{"characters_typed_together_are_one_selection_each", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80Q\n",
                     menu + repeated(invalid + menu, 3), 0},
        // A character cut short ends at the first byte that does not continue
        // it: that byte is the next selection.
        session_case{"character_cut_short_leaves_the_next_selection",
                     "\xe2\x82"
                     "12\n4\n",
                     menu + invalid + menu + circle + circle_result("12.5664") + menu, 0},
        // A character ends at its length: a stray continuation byte behind
        // it is a selection of its own.
        session_case{"character_then_a_stray_continuation_byte", "\xc3\xa9\xa9\n4\n",
                     menu + repeated(invalid + menu, 2), 0},
        session_case{"character_cut_short_by_the_end_of_input", "\xf0\x9f", menu + invalid + menu + "\n", 0},
        // Bytes that begin no character (continuation bytes alone, 0xF8 and
        // up) are one selection each, as before.
        session_case{"bytes_that_begin_no_character_are_one_selection_each", "\x80\xbf\xf8\x80\xfe\n4\n",
                     menu + repeated(invalid + menu, 5), 0},
        session_case{"lead_byte_without_its_character_takes_nothing_after_it",
                     "\xc3"
                     "12\n4\n",
                     menu + invalid + menu + circle + circle_result("12.5664") + menu, 0},
        session_case{"white_space_before_the_selection", " \t\n\v\f\r\n 4\n", menu, 0},
        // A NUL is a byte like any other to the number prompt, never the end
        // of the input or of the line.
        session_case{"nul_is_no_number", std::string("1\n\0\n2\n4\n", 8),
                     menu + circle + bad_number + radius_prompt + circle_result("12.5664") + menu, 0},
        // The bytes special to C and to the terminal go with the line that is
        // dropped; a carriage return ends no line, so the 5 goes too.
        session_case{"bytes_special_to_c_go_with_a_dropped_line", std::string("1\nx\0\x7f\x80\xff\r5\n2\n4\n", 14),
                     menu + circle + bad_number + radius_prompt + circle_result("12.5664") + menu, 0},
        session_case{"bad_numbers_ask_again", "1\nabc def\n-\n" + std::string(30, '7') + " 5\n2\n4\n",
                     menu + circle + bad_number + radius_prompt + bad_number + radius_prompt + bad_number +
                         radius_prompt + circle_result("12.5664") + menu,
                     0},
        session_case{"rest_of_a_number_is_the_next_number", "3\n1.2.3\n4\n",
                     menu + triangle + height_prompt + triangle_label + "0.18\n" + paused_then_cleared + menu, 0},
        session_case{"end_of_input_at_the_menu", "", menu + "\n", 0},
        session_case{"end_of_input_after_white_space", "  \n\n", menu + "\n", 0},
        session_case{"end_of_input_at_a_prompt", "2\n3\n", menu + pythagorean + side_b_prompt + "\n", 1},
        session_case{"end_of_input_after_a_bad_number", "1\nabc", menu + circle + bad_number + radius_prompt + "\n", 1},
        session_case{"number_ended_by_end_of_input", "1\n2", menu + circle + circle_result("12.5664") + menu + "\n", 0},
        // About 80,000 bytes written before the program next waits for input:
        // more than its output buffer holds at once.
        session_case{"more_output_than_the_buffer_holds", std::string(300, 'x') + "\n4\n",
                     menu + repeated(invalid + menu, 300), 0}),
    case_name{});

// The bound that stops a program that goes on writing: here a session whose
// output is far longer than the bound given. The program is killed just past
// the bound, before it has written all (it would wait on the full pipe).
TEST(program_run, reads_no_further_than_just_past_its_bound) {
    const std::string input = std::string(300, 'x') + "\n4\n";
    const std::string transcript = menu + repeated(invalid + menu, 300);
    const program_run run = run_program(input, 1000);
    EXPECT_TRUE(run.cut_off);
    EXPECT_GT(run.output.size(), 1000U);
    EXPECT_LT(run.output.size(), 1000U + 4096);  // one read past the bound
    EXPECT_TRUE(transcript.starts_with(run.output)) << "its output: " << visible(run.output.substr(0, 200));
    EXPECT_EQ(run.status, -1);
}

// Every calculation screen of the menu, chosen by the digit its menu line
// begins with: its frame, each of its prompts once and its label, then the
// pause and the menu. A screen whose texts are in the table but that the menu
// does not reach fails here.
TEST(every_screen, is_reached_by_its_digit_and_shows_its_texts) {
    for (const calculation_texts& screen : calculation_screen_texts) {
        SCOPED_TRACE(std::string(screen.menu_line));
        std::string input = std::string(1, screen.menu_line[0]) + "\n";
        std::string asked = menu + "\f" + screen_frame(screen);
        for (const std::string_view prompt : screen.prompts) {
            if (prompt.empty()) continue;
            input += "1\n";
            asked += std::string(prompt);
        }
        const program_run run = run_program(input + "4\n");
        EXPECT_TRUE(holds(run.output, asked + std::string(screen.label)));
        EXPECT_TRUE(run.output.ends_with("\n" + paused_then_cleared + menu)) << visible(run.output);
        EXPECT_EQ(run.status, 0);
    }
}

}  // namespace
