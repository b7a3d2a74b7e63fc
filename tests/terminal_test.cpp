// The program in a pseudo-terminal: prompts on screen before it waits, the
// pause on one key, and the terminal's settings left as they were found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "case_name.h"
#include "child_process.h"
#include "console_stream.h"
#include "quorvane.h"
#include "run_program.h"
#include "terminal_screen.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

class terminal : public testing::Test {
protected:
    void SetUp() override { setenv("TERM", "xterm", 1); }
};

TEST_F(terminal, menu_prompt_is_on_screen_while_the_program_waits) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("\r\n\r\n" + selection_prompt_text));
    EXPECT_EQ(session.more_within(200ms), "");
    EXPECT_TRUE(session.running());
}

TEST_F(terminal, pause_waits_for_one_key_which_is_not_a_selection) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(xterm_clear + circle_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(radius_prompt));
    session.type("2\n");
    ASSERT_TRUE(session.wait_for("2\r\n" + circle_label + "12.5664\r\n" + pause_at_terminal));
    const termios waiting = session.settings();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0U);
    EXPECT_EQ(session.more_within(300ms), "");  // it waits
    session.type("x");                          // one key, no Enter
    ASSERT_TRUE(session.wait_for("\r\n" + xterm_clear + main_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    EXPECT_EQ(session.more_within(300ms), "");  // the x was not taken as a selection
    session.type("Q\n");
    ASSERT_TRUE(WIFEXITED(session.end_status()));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

// A key at the pause, however many bytes it sends, ends the pause and leaves
// nothing behind: the next key typed is a selection again.
struct pause_key_case {
    const char* name;
    std::string key;
    std::chrono::milliseconds apart{0};  // between the key's bytes, as over a slow link
    bool resized_between = false;        // the window resized between them (SIGWINCH)
};

std::ostream& operator<<(std::ostream& out, const pause_key_case& c) { return out << c.name; }

class pause_key : public terminal, public testing::WithParamInterface<pause_key_case> {};

// Types the key at the pause, then Quit: what the program wrote after the
// key, or a note on where it went wrong.
std::string after_the_key_at_the_pause(const pause_key_case& row) {
    terminal_session session;
    if (!session.wait_for(selection_prompt_text)) return "no menu";
    session.type("x\n");
    if (!session.wait_for(pause_at_terminal) || !blocked_in(session.program(), waiting_call::read)) {
        return "no wait at the pause";
    }
    if (row.apart.count() == 0) {
        session.type(row.key);
    } else {
        for (std::size_t byte = 0; byte < row.key.size(); ++byte) {
            if (byte > 0 && row.resized_between) {
                // in the middle of the gap, while the pause waits for the next byte
                std::this_thread::sleep_for(row.apart / 2);
                session.resize(24, byte % 2 == 0 ? 80 : 100);
                std::this_thread::sleep_for(row.apart / 2);
            } else if (byte > 0) {
                std::this_thread::sleep_for(row.apart);
            }
            session.type(row.key.substr(byte, 1));
        }
    }
    if (!session.wait_for(selection_prompt_text)) return "no menu after the key";
    session.type("Q\n");
    const int status = session.end_status(3s);
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "no quit with status 0";
    return session.more_within(100ms);
}

TEST_P(pause_key, is_taken_whole) {
    const pause_key_case& row = GetParam();
    SCOPED_TRACE("key: " + visible(row.key));
    // Bytes typed apart arrive apart only while the test itself gets the
    // processor in time: on a machine loaded far beyond its cores a gap can
    // stretch past the time that joins a key's bytes. A key taken whole in
    // one of three sessions shows that the bytes are joined; a program that
    // does not join them fails all three.
    const int sessions = row.apart.count() == 0 ? 1 : 3;
    std::string after_the_key;
    for (int session = 0; session < sessions && after_the_key != "Q\r\n"; ++session) {
        after_the_key = after_the_key_at_the_pause(row);
    }
    EXPECT_EQ(after_the_key, "Q\r\n");  // nothing left over: no pause, no clearing
}

INSTANTIATE_TEST_SUITE_P(keys, pause_key,
                         testing::Values(pause_key_case{"arrow", "\x1b[A"},
                                         // Esc alone: the pause ends once no more bytes follow
                                         pause_key_case{"lone_escape", "\x1b"},
                                         pause_key_case{"alt_and_a_key", "\x1bx"},
                                         pause_key_case{"two_byte_character", "\xC3\xA9"},
                                         pause_key_case{"four_byte_character", "\xF0\x9F\x98\x80"},
                                         // the lowest lead byte, of a character no terminal sends
                                         pause_key_case{"lowest_two_byte_lead_and_continuation", "\xC0\xB0"},
                                         // Ctrl+Space and Backspace: special only to a terminal in line mode
                                         pause_key_case{"nul", std::string(1, '\0')},
                                         pause_key_case{"backspace", "\x7f"},
                                         // F12 with Ctrl, Alt and Shift: one of the longest keys
                                         pause_key_case{"function_key_with_modifiers", "\x1b[24;8~"},
                                         // each byte well inside the time that joins a key's bytes
                                         pause_key_case{"arrow_arriving_apart", "\x1b[A", 10ms},
                                         pause_key_case{"arrow_arriving_apart_across_resizes", "\x1b[A", 10ms, true}),
                         case_name{});

// A byte that begins no UTF-8 character (ÿ on a Latin-1 terminal) is a key of
// its own: the selection typed right behind it, in the same write, stays for
// the menu.
TEST_F(terminal, byte_beginning_no_character_at_the_pause_leaves_the_next_key) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("\xffQ\n");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    const int status = session.end_status(3s);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the program did not quit on the Q typed behind the key: status " << status << ", then "
        << visible(session.more_within(100ms));
}

std::size_t open_descriptors(pid_t program) {
    const std::filesystem::path descriptors = "/proc/" + std::to_string(program) + "/fd";
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(descriptors), std::filesystem::directory_iterator{}));
}

TEST_F(terminal, keys_typed_ahead_of_the_pause_are_kept_for_it_and_after_it) {
    // A person who knows the program types on before the screen catches up:
    // x (an invalid selection), the k that ends the pause it causes, then Q.
    // All of it is waiting at the terminal before the pause sets its key mode,
    // and the Q still waits when the pause gives the terminal back.
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\nkQ\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(session.wait_for("\r\n" + xterm_clear + main_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.more_within(100ms), "Q\r\n");  // the Q taken at the menu: the k was no selection
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

TEST_F(terminal, pauses_leave_no_descriptor_open) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    const std::size_t before = open_descriptors(session.program());
    for (int pause = 0; pause < 3; ++pause) {
        session.type("x\n");
        ASSERT_TRUE(session.wait_for(pause_at_terminal));
        session.type("k");
        ASSERT_TRUE(session.wait_for(selection_prompt_text));
    }
    EXPECT_EQ(open_descriptors(session.program()), before);
}

TEST_F(terminal, pause_waits_for_a_key_when_only_the_output_is_the_terminal) {
    // As `printf 'x\n4\n' | quorvane` at a terminal: the selections come
    // unechoed from the pipe, and the pause waits for a key at the terminal.
    terminal_session session(session_parent::none, input_from_file("x\n4\n"));
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("k");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    session.more_within(100ms);
    EXPECT_EQ(session.screen(), on_terminal(menu + "\n\n" + invalid_selection_text + "\n" + pause_at_terminal + "\n" +
                                            xterm_clear + menu));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

// Without a controlling terminal (started by setsid or a process supervisor)
// /dev/tty cannot be opened. Where the answers are typed at the terminal, the
// pause waits for its key there all the same; where they come from a file, no
// terminal can be waited at, and the screen is never cleared: the result stays
// on it, a line end parting the screens.
struct no_controlling_terminal_case {
    std::string name;
    std::optional<std::string> input_file;  // none: typed at the terminal
};

std::ostream& operator<<(std::ostream& out, const no_controlling_terminal_case& c) { return out << c.name; }

class without_a_controlling_terminal : public terminal,
                                       public testing::WithParamInterface<no_controlling_terminal_case> {};

TEST_P(without_a_controlling_terminal, pause_waits_where_it_can_and_never_clears_a_result_away) {
    const no_controlling_terminal_case& row = GetParam();
    standard_streams streams;
    streams.input_file = row.input_file;
    streams.no_controlling_terminal = true;
    terminal_session session(session_parent::none, streams);
    if (row.input_file) {
        const int status = session.end_status();
        ASSERT_NE(status, -1) << "the program waited: " << visible(session.more_within(100ms));
        EXPECT_EQ(status, exited(0));
        session.more_within(100ms);
        EXPECT_EQ(session.screen(),
                  on_terminal(menu + "\n\n" + invalid_selection_text + "\n" + pause_in_pipe + "\n" + menu));
    } else {
        ASSERT_TRUE(session.wait_for(selection_prompt_text));
        session.type("x\n");
        ASSERT_TRUE(session.wait_for(pause_at_terminal));
        ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
        EXPECT_EQ(session.settings().c_lflag & (ICANON | ECHO), 0U);
        EXPECT_EQ(session.more_within(300ms), "");  // it waits
        session.type("k");
        ASSERT_TRUE(session.wait_for("\r\n" + xterm_clear + main_title + "\r\n"));
        ASSERT_TRUE(session.wait_for(selection_prompt_text));
        session.type("Q\n");
        EXPECT_EQ(session.end_status(), exited(0));
    }
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(streams, without_a_controlling_terminal,
                         testing::Values(no_controlling_terminal_case{"answers_typed_at_the_terminal", std::nullopt},
                                         no_controlling_terminal_case{"answers_from_a_file", "x\n4\n"}),
                         case_name());

// The pause takes the signals that would leave the terminal in key mode, and
// gives each back as it found it: ignored (as under `trap '' INT`), or the
// caller's own handler. Run in a child of the test that leads a terminal's
// session, with the console primitives on that terminal.
void on_quit(int /*signal_number*/) {}
void on_terminate(int /*signal_number*/) {}
void on_hang_up(int /*signal_number*/) {}
void on_stop(int /*signal_number*/) {}
void on_continue(int /*signal_number*/) {}

struct found_action {
    int signal_number;
    void (*handler)(int);
    const char* name;
};

const found_action found_actions[] = {{SIGINT, SIG_IGN, "SIGINT"},        {SIGQUIT, on_quit, "SIGQUIT"},
                                      {SIGTERM, on_terminate, "SIGTERM"}, {SIGHUP, on_hang_up, "SIGHUP"},
                                      {SIGTSTP, on_stop, "SIGTSTP"},      {SIGCONT, on_continue, "SIGCONT"}};

// In the child: sets the actions, pauses, and writes the name of each signal
// whose action is not the one it had before.
[[noreturn]] void pause_with_actions_of_its_own(int report) {
    for (const found_action& row : found_actions) {
        struct sigaction action = {};
        action.sa_handler = row.handler;
        sigemptyset(&action.sa_mask);
        sigaction(row.signal_number, &action, nullptr);
    }
    console_attach(STDIN_FILENO, STDOUT_FILENO);
    pause_and_clear();
    flush_output();
    std::string changed;
    for (const found_action& row : found_actions) {
        struct sigaction now = {};
        sigaction(row.signal_number, nullptr, &now);
        if (now.sa_handler != row.handler) changed += std::string(row.name) + " ";
    }
    _exit(write(report, changed.data(), changed.size()) == static_cast<ssize_t>(changed.size()) ? 0 : 1);
}

TEST_F(terminal, pause_gives_back_every_signal_action_it_found) {
    int report[2] = {-1, -1};
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    int master = -1;
    winsize size = {24, 80, 0, 0};
    const pid_t pausing = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pausing, 0);
    if (pausing == 0) pause_with_actions_of_its_own(report[1]);
    child_process child(pausing);
    close(report[1]);
    std::string screen;
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (screen.find(pause_at_terminal) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        pollfd ready = {master, POLLIN, 0};
        char chunk[256];
        if (poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
            const ssize_t got = read(master, chunk, sizeof chunk);
            if (got > 0) screen.append(chunk, static_cast<std::size_t>(got));
        }
    }
    EXPECT_TRUE(blocked_in(pausing, waiting_call::read));
    ASSERT_EQ(write(master, "k", 1), 1);
    const std::string changed = read_all(report[0]);
    const int status = wait_for_end(child);
    close(master);
    ASSERT_NE(status, -1) << "the pause did not end";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(changed, "") << "actions not given back";
}

// A signal that ends the program at the pause ends it as it would have, with
// the terminal's settings restored first.
class signal_at_the_pause : public terminal, public testing::WithParamInterface<ending_signal_case> {};

TEST_P(signal_at_the_pause, ends_the_program_by_it_with_the_settings_restored) {
    const ending_signal_case& row = GetParam();
    SCOPED_TRACE(row.key.empty() ? "signal " + std::to_string(row.signal_number) + " sent"
                                 : "key: " + visible(row.key));
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // Ctrl+\ would leave a core file
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("q\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    EXPECT_EQ(session.settings().c_lflag & ICANON, 0U);
    if (row.key.empty()) {
        kill(session.program(), row.signal_number);
    } else {
        session.type(row.key);
    }
    const int status = session.end_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), row.signal_number);
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(ending_signals, signal_at_the_pause,
                         testing::Values(ending_signal_case{"ctrl_c", "\x03", SIGINT},
                                         ending_signal_case{"ctrl_backslash", "\x1c", SIGQUIT},
                                         ending_signal_case{"terminate", "", SIGTERM},
                                         // sent by hand or by a process manager: the terminal lives on
                                         ending_signal_case{"hang_up", "", SIGHUP}),
                         case_name());

TEST_F(terminal, end_of_input_is_final) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(radius_prompt));
    // In the line editor Ctrl+D ends the input only on an empty line; on a line
    // with text it deletes the character under the cursor (here: none).
    session.type("2\x04\n");
    ASSERT_TRUE(session.wait_for(circle_label + "12.5664\r\n" + pause_at_terminal));
    session.type("k");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("\x04");  // the menu finds the input ended, and asks nobody again
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(terminal, quit_ends_without_pausing_or_clearing) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("4\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.more_within(100ms), "4\r\n");
}

TEST_F(terminal, pause_takes_no_more_than_one_key_of_what_is_typed_at_once) {
    // Sixteen bytes of an escape sequence that never ends are as much as the
    // pause takes for one key; the Q after them is the next selection.
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(session.wait_for_canonical(false));
    session.type("\x1b[" + std::string(14, '1') + "Q\n");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    const int status = session.end_status();
    ASSERT_NE(status, -1) << "the Q was not taken at the menu";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An invalid selection, then the wait until the pause waits in key mode for
// its key, in its read.
void wait_in_the_pause(terminal_session& session) {
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
}

// One key ends the pause and clears the screen for the menu; Quit ends the
// program with status 0, and what it echoes last shows that the key was not
// taken as a selection.
void end_the_pause_and_quit(terminal_session& session) {
    session.type("k");
    ASSERT_TRUE(session.wait_for("\r\n" + xterm_clear + main_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.more_within(100ms), "Q\r\n");
}

TEST_F(terminal, stop_at_the_pause_restores_the_settings_and_fg_waits_for_a_key_again) {
    terminal_session session(session_parent::job_control_shell);
    const termios before = fresh_terminal_settings();
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    for (int stop = 0; stop < 2; ++stop) {  // a second Ctrl+Z at the same pause too
        // Ctrl+Z while the program waits in its read of the key: the stop
        // interrupts that read, and the wait must go on after fg.
        ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
        session.type("\x1a");
        ASSERT_TRUE(session.wait_for_stop());
        expect_same_modes(session.settings(), before);
        session.resume_in_foreground();
        ASSERT_TRUE(session.wait_for_canonical(false));  // key mode again
        // The shell has written on the screen meanwhile: the pause line again.
        ASSERT_TRUE(session.wait_for(pause_at_terminal));
    }
    ASSERT_NO_FATAL_FAILURE(end_the_pause_and_quit(session));
    expect_same_modes(session.settings(), before);
}

TEST_F(terminal, continue_after_a_stop_that_the_pause_cannot_catch_takes_up_key_mode_again) {
    // kill -STOP at the pause: the program cannot give back the settings, and
    // a shell such as bash puts back its own. After fg the pause is in key
    // mode again, and one key ends it.
    terminal_session session(session_parent::shell_putting_back_its_settings);
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    kill(session.program(), SIGSTOP);
    ASSERT_TRUE(session.wait_for_stop());
    ASSERT_NE(session.settings().c_lflag & ICANON, 0U);  // the shell's own
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_NO_FATAL_FAILURE(end_the_pause_and_quit(session));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

TEST_F(terminal, stop_at_the_pause_then_bg_waits_for_fg_and_gives_back_the_settings_it_found) {
    // Ctrl+Z, bg, fg at the pause, under a shell whose line editor has the
    // terminal without echo while the program runs in the background. The
    // pause takes up its key mode, and keeps the settings to put back, only
    // once fg has given it the terminal: not the shell editor's.
    terminal_session session(session_parent::line_editing_shell);
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_background();
    ASSERT_TRUE(session.wait_for_stop());  // again, for the terminal
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_NO_FATAL_FAILURE(end_the_pause_and_quit(session));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

TEST_F(terminal, settings_changed_while_stopped_at_the_pause_are_kept) {
    // Ctrl+Z at the pause, `stty -ixon` at the shell, fg and a key: the pause
    // works on the terminal as fg gave it back, and leaves it so.
    terminal_session session(session_parent::job_control_shell);
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_for_stop());
    termios changed = session.settings();
    ASSERT_NE(changed.c_iflag & IXON, 0U);
    changed.c_iflag &= ~static_cast<tcflag_t>(IXON);
    session.change_settings(changed);
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    EXPECT_EQ(session.settings().c_iflag & IXON, 0U);  // the key mode too
    ASSERT_NO_FATAL_FAILURE(end_the_pause_and_quit(session));
    expect_same_modes(session.settings(), changed);
}

// A job stopped at the pause (Ctrl+Z) ends when the shell's kill sends it a
// signal that ends it, also after bg: the kill and then the continue with
// which a shell sends it to a stopped job. The terminal stays as the shell has
// it: the person's settings, which the stop put back, or the shell's own line
// editor's while the job runs in the background.
struct stop_then_kill_case {
    std::string name;
    int signal_number;
    bool bg;  // bg before the kill: the program waits in the background for fg
};

std::ostream& operator<<(std::ostream& out, const stop_then_kill_case& c) { return out << c.name; }

class stopped_at_the_pause : public terminal, public testing::WithParamInterface<stop_then_kill_case> {};

TEST_P(stopped_at_the_pause, ends_on_kill_with_the_terminal_as_the_shell_has_it) {
    const stop_then_kill_case& row = GetParam();
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would leave a core file
    terminal_session session(session_parent::line_editing_shell);
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_for_stop());
    if (row.bg) {
        session.resume_in_background();
        ASSERT_TRUE(session.wait_for_stop());  // again, for the terminal
    }
    const termios shells = session.settings();
    EXPECT_EQ(shells.c_lflag & (ICANON | ECHO), 0U);  // the shell's line editor holds it
    const std::string before_the_kill = session.more_within(100ms);
    kill(session.program(), row.signal_number);
    kill(session.program(), SIGCONT);
    const int status = session.end_status(5s);
    ASSERT_NE(status, -1) << "the program did not end: it stopped again";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), row.signal_number);
    std::string after_the_kill = session.more_within(100ms);
    // Under user-mode emulation the emulator says on the terminal that its
    // program left a core (SIGQUIT): its own line, not the program's.
    const std::string emulators_line = "qemu: uncaught target signal";
    if (const auto at = after_the_kill.find(emulators_line, before_the_kill.size()); at != std::string::npos) {
        after_the_kill.erase(at, after_the_kill.find('\n', at) + 1 - at);
    }
    EXPECT_EQ(after_the_kill, before_the_kill) << "drawn in the background";
    expect_same_modes(session.settings(), shells);
}

INSTANTIATE_TEST_SUITE_P(kill, stopped_at_the_pause,
                         testing::Values(stop_then_kill_case{"term", SIGTERM, false},
                                         stop_then_kill_case{"hang_up", SIGHUP, false},
                                         stop_then_kill_case{"interrupt", SIGINT, false},
                                         stop_then_kill_case{"quit", SIGQUIT, false},
                                         stop_then_kill_case{"bg_then_term", SIGTERM, true},
                                         stop_then_kill_case{"bg_then_hang_up", SIGHUP, true}),
                         case_name{});

// A continue with no stop before it (kill -CONT) finds the terminal as the
// program left it: nothing is drawn again, and the wait goes on.
TEST_F(terminal, continue_without_a_stop_at_the_pause_draws_nothing) {
    terminal_session session;
    ASSERT_NO_FATAL_FAILURE(wait_in_the_pause(session));
    kill(session.program(), SIGCONT);
    EXPECT_EQ(session.more_within(300ms), "");
    EXPECT_EQ(session.settings().c_lflag & (ICANON | ECHO), 0U);
    ASSERT_NO_FATAL_FAILURE(end_the_pause_and_quit(session));
}

TEST_F(terminal, continue_without_a_stop_in_the_line_editor_draws_nothing) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("Q");
    ASSERT_TRUE(session.wait_for("Q"));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    kill(session.program(), SIGCONT);
    EXPECT_EQ(session.more_within(300ms), "");
    session.type("\n");
    EXPECT_EQ(session.end_status(), exited(0));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

// `quorvane &`, then fg: the program stops when it first takes the terminal,
// and the continue that fg sends comes before the editor has drawn anything:
// the menu prompt is drawn once.
TEST_F(terminal, started_in_the_background_then_fg_draws_the_menu_prompt_once) {
    terminal_session session(session_parent::line_editing_shell_starting_it_in_the_background);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    EXPECT_EQ(session.more_within(300ms), "");
    const screen_text shown = play_on_screen(session.screen());
    EXPECT_EQ(shown.lines.back(), selection_prompt_text);
    session.type("Q\n");
    EXPECT_EQ(session.end_status(), exited(0));
}

// `quorvane < answers &`, then fg at the pause (also after a bg): the pause
// waits for the foreground before it takes the terminal's settings, so those
// it puts back are the ones fg gave, not the shell line editor's (no echo).
class answers_from_a_file_in_the_background : public terminal, public testing::WithParamInterface<bool> {};

TEST_P(answers_from_a_file_in_the_background, then_fg_at_the_pause_leaves_the_terminal_with_echo) {
    terminal_session session(session_parent::line_editing_shell_starting_it_in_the_background,
                             input_from_file("x\n4\n"));
    ASSERT_TRUE(session.wait_for_stop());  // the pause takes the terminal
    if (GetParam()) {
        session.resume_in_background();
        ASSERT_TRUE(session.wait_for_stop());
    }
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("k");
    EXPECT_EQ(session.end_status(), exited(0));
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

INSTANTIATE_TEST_SUITE_P(fg, answers_from_a_file_in_the_background, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& row) { return row.param ? "after_bg" : "at_once"; });

// One character typed at the menu, however many bytes it is, gets one
// answer: one message and one pause, then the menu again.
struct typed_selection_case {
    std::string name;
    std::string character;
};

std::ostream& operator<<(std::ostream& out, const typed_selection_case& c) { return out << c.name; }

class character_at_the_menu : public terminal, public testing::WithParamInterface<typed_selection_case> {};

TEST_P(character_at_the_menu, gets_one_answer) {
    const typed_selection_case& row = GetParam();
    terminal_session session;
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type(row.character + "\n");
    ASSERT_TRUE(session.wait_for(invalid_selection_text + "\r\n" + pause_at_terminal));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("k");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    EXPECT_EQ(session.more_within(300ms), "") << "a second answer";
    session.type("Q\n");
    EXPECT_EQ(session.end_status(), exited(0));
}

INSTANTIATE_TEST_SUITE_P(utf_8, character_at_the_menu,
                         testing::Values(typed_selection_case{"two_bytes", "\xc3\xa9"},
                                         typed_selection_case{"three_bytes", "\xe2\x82\xac"},
                                         typed_selection_case{"four_bytes", "\xf0\x9f\x98\x80"},
                                         // a Latin-1 terminal's ÿ: no UTF-8 character begins with it
                                         typed_selection_case{"byte_beginning_no_character", "\xff"}),
                         case_name{});

}  // namespace
