// The terminal's own control strings from the terminal database, as a person
// meets them at a terminal: the clearing between the pause and the menu, and
// the line editor's bell. A terminal the database does not know, and control
// strings at the edge of the room the program keeps for them, come from
// entries of the test's own (terminfo_entries.h).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "case_name.h"
#include "run_program.h"
#include "terminal_session.h"
#include "terminfo_entries.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

// A name the database holds no entry for, here or anywhere.
const std::string unknown_terminal = "quorvane-no-such-terminal";

// A control string of the length given: ESC [ and as many zeros as make it up,
// then the final byte (a reset of the colours with a long parameter). The
// escape is written as given: \E in the database's source.
std::string padded_sequence(std::size_t length, char final, const std::string& escape = "\x1b") {
    return escape + "[" + std::string(length - 3, '0') + final;
}

// The program keeps 128 bytes for a clear and 16 for a bell, and writes a
// string only with a byte of that room to spare: one that fills it all may
// have been cut.
constexpr std::size_t clear_room = 128;
constexpr std::size_t bell_room = 16;

// ESC [H ESC [2J, then a reset that makes up the length: as long as given.
std::string clear_of_length(std::size_t length, const std::string& escape = "\x1b") {
    return escape + "[H" + escape + "[2J" + padded_sequence(length - 7, 'm', escape);
}

// A BEL behind a reset: as long as given.
std::string bell_of_length(std::size_t length, const std::string& escape = "\x1b", const std::string& bel = "\a") {
    return padded_sequence(length - 1, 'm', escape) + bel;
}

// Each terminal of the tables below that the database does not hold itself.
const std::string own_entries =
    "quorvane-clear-127|a clear one byte short of the room,\n\tclear=" + clear_of_length(clear_room - 1, "\\E") +
    ",\n"
    "quorvane-clear-128|a clear as long as the room,\n\tclear=" +
    clear_of_length(clear_room, "\\E") +
    ",\n"
    "quorvane-clear-167|a clear far too long to keep,\n\tclear=" +
    clear_of_length(167, "\\E") +
    ",\n"
    "quorvane-bell-15|an xterm whose bell is one byte short of the room,\n\tbel=" +
    bell_of_length(bell_room - 1, "\\E", "^G") +
    ", use=xterm,\n"
    "quorvane-bell-16|an xterm whose bell is as long as the room,\n\tbel=" +
    bell_of_length(bell_room, "\\E", "^G") + ", use=xterm,\n";

// A row: the terminal TERM names, and what the program writes for it.
struct control_string_case {
    std::string name;
    std::string term;
    std::string written;
};

std::ostream& operator<<(std::ostream& out, const control_string_case& c) { return out << c.name; }

// A row's terminal: the entries of the test's own made, kept until the
// program has ended (it looks its terminal up when it first needs a string),
// TERM naming the row's, and the program started at its menu.
class terminal_named_by_row : public testing::TestWithParam<control_string_case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(entries_.made());
        setenv("TERM", GetParam().term.c_str(), 1);
        session_.emplace();
        ASSERT_TRUE(session_->wait_for(selection_prompt_text));
    }
    terminal_session& session() { return *session_; }

private:
    const terminfo_entries entries_{own_entries};
    std::optional<terminal_session> session_;
};

// The clearing sequence, as the database gives it for TERM, between the
// pause's line end and the menu.
class clear_sequence : public terminal_named_by_row {};

TEST_P(clear_sequence, is_written_whole_or_not_at_all) {
    const control_string_case& row = GetParam();
    SCOPED_TRACE("TERM=" + row.term);
    terminal_session& session = this->session();
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    session.type("k");
    ASSERT_TRUE(session.wait_for(main_title + "\r\n"));
    // From the pause's line end to the end of the menu's title.
    const std::string& screen = session.screen();
    const std::size_t after_pause = screen.rfind(pause_at_terminal) + pause_at_terminal.size();
    const std::size_t title_end = screen.find(main_title + "\r\n", after_pause) + main_title.size() + 2;
    EXPECT_EQ(screen.substr(after_pause, title_end - after_pause), "\r\n" + row.written + main_title + "\r\n");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("Q\n");
    EXPECT_EQ(session.end_status(), exited(0));
}

INSTANTIATE_TEST_SUITE_P(
    term, clear_sequence,
    testing::Values(control_string_case{"xterm", "xterm", xterm_clear},
                    // vt100 clears with ESC [H ESC [J and a delay of 50 ms, "$<50>",
                    // which no emulator needs: written out, it would stand on the screen.
                    control_string_case{"vt100_without_its_delay", "vt100", "\x1b[H\x1b[J"},
                    // Nothing to clear with: a line end, so that the menu starts on a line of its own.
                    control_string_case{"unknown_to_the_database", unknown_terminal, "\r\n"},
                    control_string_case{"one_byte_short_of_the_room", "quorvane-clear-127",
                                        clear_of_length(clear_room - 1)},
                    // Cut short, a sequence would do who knows what: a line end instead.
                    control_string_case{"as_long_as_the_room", "quorvane-clear-128", "\r\n"},
                    control_string_case{"far_longer_than_the_room", "quorvane-clear-167", "\r\n"}),
    case_name{});

// Backspace at the start of the line rings the line editor's bell: the
// terminal's own, BEL where the database does not know the terminal, and
// none where the terminal's is too long to keep whole. What the screen shows
// after the prompt is the bell, if any, then the Q typed after it.
class editor_bell : public terminal_named_by_row {};

TEST_P(editor_bell, is_the_terminals_own_or_none) {
    const control_string_case& row = GetParam();
    SCOPED_TRACE("TERM=" + row.term);
    terminal_session& session = this->session();
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("\x7fQ\n");
    EXPECT_EQ(session.end_status(), exited(0));
    EXPECT_EQ(session.more_within(100ms), row.written + "Q\r\n");
}

INSTANTIATE_TEST_SUITE_P(term, editor_bell,
                         testing::Values(control_string_case{"xterm", "xterm", "\a"},
                                         // rung as on a dumb terminal
                                         control_string_case{"unknown_to_the_database", unknown_terminal, "\a"},
                                         control_string_case{"one_byte_short_of_the_room", "quorvane-bell-15",
                                                             bell_of_length(bell_room - 1)},
                                         control_string_case{"as_long_as_the_room", "quorvane-bell-16", ""}),
                         case_name{});

}  // namespace
