// Lines typed at a terminal go through the line editor: what the screen shows,
// what the program reads, the history, and the ways out of an edit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "terminal_screen.h"
#include "terminal_session.h"
#include "terminfo_entries.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

const std::string left = "\x1b[D";
const std::string up = "\x1b[A";

class line_editor : public testing::Test {
protected:
    void SetUp() override { setenv("TERM", "xterm", 1); }
};

// Everything written since the last text waited for, once `text` is among it.
std::string screen_until(terminal_session& session, const std::string& text) { return session.more_until(text); }

// From the menu to the radius prompt, 34 typed and the cursor moved back onto
// the 4; the program then waits in its read of the next key, where a key or
// a signal sent now reaches it.
void type_34_and_left(terminal_session& session) {
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(radius_prompt));
    session.type("34" + left);
    ASSERT_TRUE(session.wait_for("4\b"));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
}

// At the menu prompt: Quit, and the program ends with status 0.
void quit(terminal_session& session) {
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Keys typed at the radius prompt: the line on screen, the area, and what is
// left for the menu. After the pause a 3 is typed there: it opens the triangle
// screen when nothing was left, and is taken as the next number when the
// menu already had its selection.
struct edit_case {
    std::string name;
    std::string keys;
    std::string shown;  // the line after the prompt
    std::string area;
    std::string next_screen;
};

std::ostream& operator<<(std::ostream& out, const edit_case& c) { return out << c.name; }

class edit_at_the_radius_prompt : public line_editor, public testing::WithParamInterface<edit_case> {};

TEST_P(edit_at_the_radius_prompt, gives_the_number_shown_and_leaves_only_what_follows_it) {
    const edit_case& row = GetParam();
    SCOPED_TRACE("keys: " + visible(row.keys));
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(xterm_clear));
    // The editor draws the prompt once it has the terminal; keys typed before
    // that would be echoed by the terminal itself, as for any program.
    screen_until(session, radius_prompt);
    session.type(row.keys + "\n");
    const screen_text screen = play_on_screen(screen_until(session, pause_at_terminal));
    const std::vector<std::string> expected = {
        circle_title,
        circle_rule,
        menu_bar_text,
        circle_rule,
        radius_prompt + row.shown,  // the prompt once, the line as edited
        circle_label + row.area,
        pause_text,
    };
    EXPECT_EQ(screen.lines, expected);
    EXPECT_EQ(screen.unknown, "");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    session.type("x");
    ASSERT_TRUE(session.wait_for(xterm_clear + main_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("3\n");
    ASSERT_TRUE(session.wait_for(xterm_clear + row.next_screen + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(keys, edit_at_the_radius_prompt,
                         testing::Values(edit_case{"arrow_key", "2" + left + "1", "12", "452.389", triangle_title},
                                         // Tab is a blank between two items: the radius 1, and a 2 for the menu.
                                         edit_case{"tab", "1\t2", "1       2", "3.14159", pythagorean_title}),
                         case_name());

// The bytes at both ends of the range are keys like any other, at the menu
// and at a number prompt: none ends the input, and no line typed is lost.
// NUL is Ctrl+Space (or Ctrl+@), which sets the editor's mark and changes
// nothing on screen. What a byte from 0x80 up does depends on the locale. In
// a UTF-8 locale the editor puts the byte into the line (0xFF and 0xFE are
// no UTF-8 at all: a Latin-1 terminal sends two of its letters so), and the
// byte is then an invalid selection, or no part of a number. In the
// C locale it is Meta and the key of its lower 7 bits: 0xFF Meta+Del, which
// deletes the word before the cursor, 0xFE Meta+~, which does nothing to a
// line of digits.
struct key_byte_case {
    std::string name;
    const char* locale;         // LC_ALL for the program
    bool at_the_radius_prompt;  // or at the menu
    std::string before;         // typed and drawn before the byte
    std::string byte;           // typed alone, while the editor waits for its next key
    std::string after;          // typed last
    std::string shown;          // on the screen after `before`, up to the next wait
};

std::ostream& operator<<(std::ostream& out, const key_byte_case& c) { return out << c.name; }

class key_byte_at_a_prompt : public line_editor, public testing::WithParamInterface<key_byte_case> {};

TEST_P(key_byte_at_a_prompt, is_a_key_and_the_program_goes_on) {
    const key_byte_case& row = GetParam();
    SCOPED_TRACE("LC_ALL=" + std::string(row.locale) + ", keys: " + visible(row.before) + ", then " +
                 visible(row.byte) + ", then " + visible(row.after));
    const locale_t available = newlocale(LC_CTYPE_MASK, row.locale, nullptr);
    if (available == nullptr) GTEST_SKIP() << "the locale " << row.locale << " is not installed";
    freelocale(available);
    setenv("LC_ALL", row.locale, 1);
    terminal_session session;
    unsetenv("LC_ALL");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    if (row.at_the_radius_prompt) {
        session.type("1\n");
        ASSERT_TRUE(session.wait_for(xterm_clear));
        screen_until(session, radius_prompt);
        ASSERT_TRUE(session.wait_for(radius_prompt));
    }
    session.type(row.before);
    ASSERT_TRUE(session.wait_for(row.before));
    // Alone: typed right behind a letter or digit, the editor would take it
    // into the line with them, whatever it stands for as a key.
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type(row.byte);
    session.type(row.after);
    EXPECT_TRUE(session.wait_for(row.shown));
    EXPECT_TRUE(session.running()) << "the program ended";
}

INSTANTIATE_TEST_SUITE_P(
    bytes, key_byte_at_a_prompt,
    testing::Values(
        key_byte_case{"menu_NUL", "C.UTF-8", false, "", std::string(1, '\0'), "1\n",
                      "1\r\n" + xterm_clear + circle_title + "\r\n"},
        key_byte_case{"menu_0xFF_UTF_8", "C.UTF-8", false, "", "\xff", "1\n",
                      std::string("\xff") + "1\r\n\r\n\r\n" + invalid_selection_text + "\r\n" + pause_at_terminal},
        key_byte_case{"menu_0xFE_C", "C", false, "", "\xfe", "1\n", "1\r\n" + xterm_clear + circle_title + "\r\n"},
        key_byte_case{"radius_0xFF_C", "C", true, "2", "\xff", "3\n", circle_label + "28.2743\r\n" + pause_at_terminal},
        key_byte_case{"radius_0xFE_UTF_8", "C.UTF-8", true, "2", "\xfe", "3\n",
                      std::string("\xfe") + "3\r\n" + circle_label + "12.5664\r\n" + pause_at_terminal}),
    case_name());

// Backspace on an empty line rings the editor's bell: on the terminal it draws
// on, never on standard error, which holds the failure line alone and whose
// reader may be gone; and not at all on a terminal that the terminal database
// gives no bell (an entry of the test's own, compiled with tic into a folder
// that TERMINFO names).
struct bell_case {
    std::string name;
    errors_go_to errors;
    bool terminal_has_a_bell = true;
};

std::ostream& operator<<(std::ostream& out, const bell_case& c) { return out << c.name; }

class bell : public line_editor, public testing::WithParamInterface<bell_case> {
protected:
    // TERM names an xterm without a bell.
    void use_a_terminal_without_a_bell() {
        entries_.emplace("quorvane-no-bell|an xterm without a bell,\n\tbel@, use=xterm,\n");
        ASSERT_TRUE(entries_->made());
        setenv("TERM", "quorvane-no-bell", 1);
    }

private:
    std::optional<terminfo_entries> entries_;
};

TEST_P(bell, rings_on_the_terminal_and_not_on_standard_error) {
    const bell_case& row = GetParam();
    if (!row.terminal_has_a_bell) {
        ASSERT_NO_FATAL_FAILURE(use_a_terminal_without_a_bell());
    }
    standard_streams streams;
    streams.errors = row.errors;
    terminal_session session(session_parent::none, streams);
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("\x7f");  // Backspace
    if (row.terminal_has_a_bell) {
        EXPECT_TRUE(session.wait_for("\a"));
    }
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (!row.terminal_has_a_bell) {
        const std::string after_the_prompt = session.more_within(100ms);
        EXPECT_EQ(after_the_prompt.find('\a'), std::string::npos) << visible(after_the_prompt);
    }
    if (row.errors == errors_go_to::file) {
        EXPECT_EQ(session.errors_file(), "") << visible(session.errors_file());
    }
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(standard_error, bell,
                         testing::Values(bell_case{"into_a_file", errors_go_to::file},
                                         bell_case{"into_a_pipe_whose_reader_is_gone", errors_go_to::gone_reader},
                                         bell_case{"none_on_a_terminal_without_one", errors_go_to::terminal, false}),
                         case_name());

TEST_F(line_editor, ctrl_l_draws_the_prompt_and_the_line_at_the_top_of_the_cleared_screen) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(xterm_clear));
    screen_until(session, radius_prompt);
    session.type("12");
    ASSERT_TRUE(session.wait_for(radius_prompt + "12"));
    session.type("\x0c");  // Ctrl+L
    const screen_text screen = play_on_screen(screen_until(session, "->12"));
    EXPECT_EQ(screen.lines, std::vector<std::string>{radius_prompt + "12"});
    EXPECT_EQ(screen.unknown, "");
    ASSERT_TRUE(session.wait_for("->12"));
    session.type("\n");
    ASSERT_TRUE(session.wait_for(circle_label + "452.389\r\n"));
}

TEST_F(line_editor, up_recalls_earlier_lines_which_can_be_edited) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    // History: 3, then 5 once (the empty line and the second 5 are not kept).
    session.type("3\n");
    ASSERT_TRUE(session.wait_for(base_prompt));
    session.type("\n");
    session.type("5\n");
    ASSERT_TRUE(session.wait_for(height_prompt));
    session.type("5\n");
    ASSERT_TRUE(session.wait_for(triangle_label + "12.5\r\n"));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    session.type("x");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type(up + up + "\n");  // 5, then 3: the triangle again
    ASSERT_TRUE(session.wait_for(xterm_clear + triangle_title + "\r\n"));
    screen_until(session, base_prompt);
    session.type(up + up + "0\n");  // 3, then 5, edited to 50
    const screen_text screen = play_on_screen(screen_until(session, height_prompt));
    ASSERT_EQ(screen.lines.size(), 5U);  // from the line after the title
    EXPECT_EQ(screen.lines[3], base_prompt + "50");
    EXPECT_EQ(screen.lines[4], height_prompt);
    EXPECT_EQ(screen.unknown, "");
    ASSERT_TRUE(session.wait_for(height_prompt));
    session.type("2\n");
    ASSERT_TRUE(session.wait_for(triangle_label + "50\r\n"));
}

struct end_of_input_case {
    std::string name;
    std::string keys_before;  // typed before Ctrl+D
    std::string prompt;       // where Ctrl+D is typed
    int status;
};

std::ostream& operator<<(std::ostream& out, const end_of_input_case& c) { return out << c.name; }

class end_of_input_at_the_editor : public line_editor, public testing::WithParamInterface<end_of_input_case> {};

TEST_P(end_of_input_at_the_editor, ends_with_a_line_end_and_the_status) {
    const end_of_input_case& row = GetParam();
    SCOPED_TRACE("Ctrl+D after " + visible(row.keys_before));
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type(row.keys_before);
    ASSERT_TRUE(session.wait_for(row.prompt));
    session.type("\x04");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), row.status);
    EXPECT_EQ(session.more_within(100ms), "\r\n");
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(ctrl_d, end_of_input_at_the_editor,
                         testing::Values(end_of_input_case{"at_the_menu", "", "", 0},
                                         end_of_input_case{"at_a_number", "1\n", radius_prompt, 1}),
                         case_name());

class signal_while_editing : public line_editor, public testing::WithParamInterface<ending_signal_case> {};

TEST_P(signal_while_editing, ends_the_program_by_it_with_the_settings_restored) {
    const ending_signal_case& row = GetParam();
    SCOPED_TRACE("key: " + visible(row.key));
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // Ctrl+\ would leave a core file
    terminal_session session;
    ASSERT_NO_FATAL_FAILURE(type_34_and_left(session));
    session.type(row.key);
    const int status = session.end_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), row.signal_number);
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(ending_keys, signal_while_editing,
                         testing::Values(ending_signal_case{"ctrl_c", "\x03", SIGINT},
                                         ending_signal_case{"ctrl_backslash", "\x1c", SIGQUIT}),
                         case_name());

TEST_F(line_editor, ctrl_c_at_a_terminal_left_non_blocking_ends_the_program_at_once) {
    // The program sleeps in poll until a key comes; Ctrl+C interrupts that
    // wait, and the editor acts on it then, not at the next key.
    terminal_session session(session_parent::none, non_blocking_terminal());
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::poll));
    session.type("\x03");
    const int status = session.end_status(3s);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

TEST_F(line_editor, stop_while_editing_restores_the_settings_and_fg_redraws_the_line) {
    terminal_session session(session_parent::job_control_shell);
    ASSERT_NO_FATAL_FAILURE(type_34_and_left(session));
    session.type("\x1a");  // Ctrl+Z: the stop interrupts the read of the next key
    ASSERT_TRUE(session.wait_for_stop());
    ASSERT_TRUE(session.wait_for("^Z"));  // the editor shows the key before it stops
    expect_same_modes(session.settings(), fresh_terminal_settings());
    session.resume_in_foreground();
    // A shell leaves the cursor at the start of a line after fg: the prompt
    // and the line are drawn again there, with no empty line before them.
    const screen_text redrawn = play_on_screen(screen_until(session, "->34"));
    EXPECT_EQ(redrawn.lines, std::vector<std::string>{radius_prompt + "34"});
    ASSERT_TRUE(session.wait_for(radius_prompt + "34"));
    session.type("5\n");  // typed where the cursor was: 354
    ASSERT_TRUE(session.wait_for(circle_label + "393692\r\n"));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    session.type("x");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    quit(session);
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

TEST_F(line_editor, resize_while_editing_redraws_the_line_at_once) {
    terminal_session session;
    ASSERT_NO_FATAL_FAILURE(type_34_and_left(session));
    session.resize(24, 40);
    // No key is typed: the resize alone brings the line back, cursor and all.
    const screen_text redrawn = play_on_screen(screen_until(session, "->34"));
    EXPECT_EQ(redrawn.lines, std::vector<std::string>{radius_prompt + "34"});
    EXPECT_EQ(redrawn.unknown, "");
    ASSERT_TRUE(session.wait_for(radius_prompt + "34"));
    session.type("5\n");  // typed where the cursor was: 354
    ASSERT_TRUE(session.wait_for(circle_label + "393692\r\n"));
}

// Started in the background (`quorvane &`) under a shell whose line editor
// has the terminal without echo while the shell holds it, as bash's does: the
// program stops when it first takes the terminal for a line, and takes its
// settings only once fg has given it the terminal. Read in the background,
// they would be the shell editor's: it would echo nothing, and leave them so.
TEST_F(line_editor, started_in_the_background_echoes_the_line_after_fg) {
    terminal_session session(session_parent::line_editing_shell_starting_it_in_the_background);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for("1\r\n" + xterm_clear + circle_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(radius_prompt));
    session.type("2\n");
    ASSERT_TRUE(session.wait_for("2\r\n" + circle_label + "12.5664\r\n" + pause_at_terminal));
    session.type("x");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    quit(session);
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

// kill -STOP: the read of the next key sleeps through the stop, and only the
// continue that fg sends can end it and bring the line back. The shell has
// put back its own settings meanwhile, as bash does: the editor takes up its
// own again. So too after a pause, which takes the continue for itself while
// it waits and must give it back.
class continue_while_editing : public line_editor, public testing::WithParamInterface<bool> {};

TEST_P(continue_while_editing, after_a_stop_that_the_editor_cannot_catch_redraws_the_line) {
    SCOPED_TRACE(GetParam() ? "stopped after a pause" : "stopped before any pause");
    terminal_session session(session_parent::shell_putting_back_its_settings);
    if (GetParam()) {
        ASSERT_TRUE(session.wait_for(selection_prompt_text));
        session.type("x\n");
        ASSERT_TRUE(session.wait_for(pause_at_terminal));
        session.type("k");
    }
    ASSERT_NO_FATAL_FAILURE(type_34_and_left(session));
    kill(session.program(), SIGSTOP);
    ASSERT_TRUE(session.wait_for_stop());
    ASSERT_NE(session.settings().c_lflag & ICANON, 0U);  // the shell's own
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    const screen_text redrawn = play_on_screen(screen_until(session, "->34"));
    EXPECT_EQ(redrawn.lines, std::vector<std::string>{radius_prompt + "34"});
    ASSERT_TRUE(session.wait_for(radius_prompt + "34"));
    session.type("5\n");
    ASSERT_TRUE(session.wait_for(circle_label + "393692\r\n"));
}

INSTANTIATE_TEST_SUITE_P(stopped, continue_while_editing, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) {
                             return row.param ? "after_a_pause" : "before_any_pause";
                         });

TEST_F(line_editor, line_longer_than_the_input_buffer_is_read_whole) {
    // 65,535 blanks and 12: the line is handed over in two pieces, the number
    // spanning them; nothing of it is lost.
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(radius_prompt));
    session.type_reading_along(std::string(65535, ' ') + "12\n");
    ASSERT_TRUE(session.wait_for(circle_label + "452.389\r\n" + pause_at_terminal, 20s));
    session.type("k");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    quit(session);  // nothing of the line is left for the menu
}

TEST_F(line_editor, is_not_used_when_the_output_is_not_the_terminal) {
    // As `quorvane >file` at a terminal: the terminal itself echoes the lines
    // typed, and the file gets the transcript without them.
    terminal_session session(session_parent::none, output_to_file());
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("1\n2\n4\n");
    ASSERT_TRUE(session.wait_for("1\r\n2\r\n4\r\n"));
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.output_file(),
              menu + "\f" + circle_frame + radius_prompt + circle_label + "12.5664\n" + pause_in_pipe + "\f" + menu);
}

// A person's own settings for the editor, in the file that INPUTRC names (as
// ~/.inputrc would hold them, without touching anyone's home folder). The
// program runs in a folder that holds one file, zebra.txt: a file name that
// completion would offer at once.
class inputrc : public line_editor {
protected:
    void SetUp() override {
        line_editor::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-inputrc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::create_directory(folder_ / "work");
        std::ofstream(folder_ / "work" / "zebra.txt") << "stripes\n";
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_ / "work");
        setenv("INPUTRC", (folder_ / "inputrc").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("INPUTRC");
        if (folder_.empty()) return;
        std::filesystem::current_path(previous_folder_);
        std::filesystem::remove_all(folder_);
    }
    void write_inputrc(const std::string& text) const { std::ofstream(folder_ / "inputrc") << text; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_folder_;
};

TEST_F(inputrc, section_for_the_program_by_its_name_applies) {
    write_inputrc("$if quorvane\n\"\\C-t\": \"hello\"\n$endif\n");
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("\x14");  // Ctrl+T, which the file binds to the text hello
    ASSERT_TRUE(session.wait_for("hello"));
    EXPECT_EQ(play_on_screen(session.screen()).lines.back(), selection_prompt_text + "hello");
    session.type("\x15");  // Ctrl+U: the line emptied again
    quit(session);
}

TEST_F(inputrc, bad_line_is_reported_on_the_terminal_and_not_on_standard_error) {
    write_inputrc("set no-such-variable on\n");
    standard_streams streams;
    streams.errors = errors_go_to::file;
    terminal_session session(session_parent::none, streams);
    EXPECT_TRUE(session.wait_for("no-such-variable: unknown variable name"));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    quit(session);
    EXPECT_EQ(session.errors_file(), "") << visible(session.errors_file());
}

// Completion would offer the names of files, which no question here takes:
// it completes nothing, whatever the file turns on.
struct completion_case {
    std::string name;
    std::string inputrc;
    std::string keys;
};

std::ostream& operator<<(std::ostream& out, const completion_case& c) { return out << c.name; }

class completion : public inputrc, public testing::WithParamInterface<completion_case> {};

TEST_P(completion, offers_no_file_name) {
    SCOPED_TRACE("inputrc: " + visible(GetParam().inputrc) + ", keys: " + visible(GetParam().keys));
    write_inputrc(GetParam().inputrc);
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type(GetParam().keys + "Q");
    const screen_text line = play_on_screen(screen_until(session, "Q"));
    ASSERT_EQ(line.lines, std::vector<std::string>{"Q"});
    EXPECT_EQ(line.unknown, "");
    session.type("\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(keys, completion,
                         testing::Values(completion_case{"tab_with_completion_turned_on",
                                                         "set disable-completion off\n", "\t"},
                                         // Esc * (insert-completions) completes even while Tab inserts itself
                                         completion_case{"escape_star_by_default", "", "\x1b*"}),
                         case_name());

struct plain_terminal_case {
    std::string name;
    const char* term;  // nullptr: TERM unset
};

std::ostream& operator<<(std::ostream& out, const plain_terminal_case& c) { return out << c.name; }

class plain_terminal : public testing::TestWithParam<plain_terminal_case> {};

TEST_P(plain_terminal, lines_are_read_and_no_escape_sequence_is_written) {
    SCOPED_TRACE(GetParam().term == nullptr ? std::string("TERM unset") : "TERM=" + visible(GetParam().term));
    if (GetParam().term == nullptr) {
        unsetenv("TERM");
    } else {
        setenv("TERM", GetParam().term, 1);
    }
    terminal_session session;
    std::string written;
    const auto step = [&](const std::string& text) {
        written += screen_until(session, text);
        return session.wait_for(text);
    };
    ASSERT_TRUE(step(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(step("1\r\n\r\n" + circle_title + "\r\n"));  // no clear: a line end
    ASSERT_TRUE(step(radius_prompt));
    session.type("2" + left + "1\n");
    ASSERT_TRUE(step(circle_label + "452.389\r\n"));
    ASSERT_TRUE(step(pause_at_terminal));
    session.type("x");
    ASSERT_TRUE(step(selection_prompt_text));
    session.type(up + up + "\n");  // 12, then 1
    ASSERT_TRUE(step(radius_prompt));
    session.type("\x04");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string last = session.more_within(100ms);
    EXPECT_EQ(last, "\r\n");
    EXPECT_EQ((written + last).find('\x1b'), std::string::npos) << visible(written + last);
}

INSTANTIATE_TEST_SUITE_P(term, plain_terminal,
                         testing::Values(plain_terminal_case{"dumb", "dumb"}, plain_terminal_case{"unset", nullptr},
                                         plain_terminal_case{"unknown", "no-such-terminal"}),
                         case_name());

}  // namespace
