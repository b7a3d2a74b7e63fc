// The program's output held against its texts as stated by hand
// (stated_texts.h), not as Source/screen_texts.h has them: a whole session
// through pipes, and the screen a person sees at a terminal. A failure names
// the first line that differs, what the program wrote there beside what was
// wanted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "run_program.h"
#include "stated_texts.h"
#include "terminal_screen.h"
#include "terminal_session.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\n") + lines[i];
    return text;
}

std::string described(std::string_view line) { return visible(line) + " (" + std::to_string(line.size()) + " bytes)"; }

// Equal texts; else the first line in which they part, seen beside wanted.
testing::AssertionResult same_lines(std::string_view seen, std::string_view wanted) {
    if (seen == wanted) return testing::AssertionSuccess();
    const std::vector<std::string_view> seen_lines = lines_of(seen);
    const std::vector<std::string_view> wanted_lines = lines_of(wanted);
    std::size_t line = 0;
    while (line < seen_lines.size() && line < wanted_lines.size() && seen_lines[line] == wanted_lines[line]) ++line;
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "line " << line + 1 << " of " << wanted_lines.size() << " wanted:\n  saw    ";
    failure << (line < seen_lines.size() ? described(seen_lines[line]) : "nothing: the output ended");
    failure << "\n  wanted " << (line < wanted_lines.size() ? described(wanted_lines[line]) : "nothing more");
    if (line > 0) failure << "\nafter " << visible(wanted_lines[line - 1]);
    return failure;
}

// The texts one after another.
std::string joined(std::initializer_list<std::string_view> texts) {
    std::string text;
    for (const std::string_view part : texts) text += part;
    return text;
}

// Into a pipe the pause waits for nothing: its line, a line end, and the
// clearing, which is a form feed there.
const std::string pause_then_clear = joined({stated::pause_line, "\n\f"});

TEST(stated_texts, are_what_a_session_through_pipes_writes) {
    // Every screen in the menu's order, a text that is no number, an invalid
    // selection, and Quit.
    const program_run run = run_program("1\nabc\n2\n2\n3\n4\n3\n7\n3\nq\n4\n");
    const std::string wanted = joined({
        stated::menu,
        "\f",
        stated::circle_frame,
        stated::radius_prompt,
        stated::not_a_number,
        "\n",
        stated::radius_prompt,
        stated::circle_label,
        "12.5664\n",
        pause_then_clear,  //
        stated::menu,
        "\f",
        stated::pythagorean_frame,
        stated::side_a_prompt,
        stated::side_b_prompt,  //
        stated::hypotenuse_label,
        "25\n",
        pause_then_clear,  //
        stated::menu,
        "\f",
        stated::triangle_frame,
        stated::base_prompt,
        stated::height_prompt,  //
        stated::triangle_label,
        "10.5\n",
        pause_then_clear,  //
        stated::menu,
        "\n\n",
        stated::invalid_selection,
        "\n",
        pause_then_clear,  //
        stated::menu,
    });
    EXPECT_TRUE(same_lines(run.output, wanted));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

// What a person sees at a terminal: the menu, their invalid selection, the
// message and the pause line, the cursor a blank behind it, then after a key
// the menu at the top of the cleared screen.
TEST(stated_texts, are_what_a_person_sees_at_a_terminal) {
    setenv("TERM", "xterm", 1);
    terminal_session session;
    ASSERT_TRUE(session.wait_for("\r\n\r\nenter your selection->"));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(joined({stated::pause_line, " "})));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    screen_text shown = play_on_screen(session.screen());
    EXPECT_TRUE(same_lines(join_lines(shown.lines),
                           joined({stated::menu, "x\n\n\n", stated::invalid_selection, "\n", stated::pause_line})));
    session.type("k");
    ASSERT_TRUE(session.wait_for("\r\n\r\nenter your selection->"));
    shown = play_on_screen(session.screen());
    EXPECT_TRUE(same_lines(join_lines(shown.lines), stated::menu));
    session.type("Q\n");
    EXPECT_EQ(session.end_status(), exited(0));
}

}  // namespace
