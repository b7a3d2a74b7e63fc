// Hostile input and faults around the program: a line far longer than the
// input buffer, the terminal hung up while the program waits for a key, and a
// write that the terminal holds up while a stop signal comes. (The standard
// streams in every state a parent can hand them over: stream_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "case_name.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "run_program.h"
#include "terminal_screen.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
}

TEST(hostile_input, long_line_at_a_number_prompt_is_dropped_once) {
    // Sixteen times the input buffer: the scan stops at 20 digits, the rest of
    // the line is dropped without being kept anywhere, and the next line is read.
    const std::string digits(std::size_t{1} << 20, '7');
    const program_run run = run_program("1\n" + digits + "\n2\n4\n");
    EXPECT_EQ(count(run.output, "Please enter a number\n"), 1U);
    EXPECT_EQ(count(run.output, "the area of the circle is 12.5664\n"), 1U);
    EXPECT_LT(run.output.size(), 1000U);  // nothing of the line comes back
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

// Starts the program in a pseudo-terminal, waits for the pause prompt, then
// closes the terminal's master side: a hang-up while the program waits for a
// key. Gives the raw wait status, or -1 when the program did not end.
int hang_up_at_the_pause(bool hang_up_ignored) {
    int master = -1;
    winsize size = {24, 80, 0, 0};
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        signal(SIGHUP, hang_up_ignored ? SIG_IGN : SIG_DFL);
        execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) std::abort();
    std::string screen;
    const std::string pause = "Press any key to continue . . . ";
    bool typed = false;
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (screen.find(pause) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        if (!typed && screen.find("enter your selection->") != std::string::npos) {
            typed = write(master, "x\n", 2) == 2;
        }
        pollfd ready = {master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char chunk[1024];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got > 0) screen.append(chunk, static_cast<std::size_t>(got));
    }
    if (!blocked_in(child, waiting_call::read)) std::abort();  // the program waits for the key
    close(master);
    return wait_for_end(child);
}

TEST(terminal_fault, hang_up_during_the_pause_ends_the_program_by_SIGHUP) {
    const int status = hang_up_at_the_pause(false);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

TEST(terminal_fault, hang_up_ignored_ends_the_wait_and_then_the_failed_write_ends_the_program) {
    // As under nohup: the hang-up does not end the program and the wait for
    // the key ends; the next menu cannot be written to the dead terminal.
    const int status = hang_up_at_the_pause(true);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// Reads what the terminal's master side gives within the time.
std::string read_within(int master, std::chrono::milliseconds limit) {
    std::string text;
    pollfd ready = {master, POLLIN, 0};
    while (poll(&ready, 1, static_cast<int>(limit.count())) > 0) {
        char chunk[4096];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

struct ended_in_key_mode {
    int status = -1;     // the raw wait status, or -1 when the program did not end
    std::string errors;  // what standard error, the controlling terminal, showed
    termios settings{};  // the controlling terminal's settings after the end
};

// The program's standard output is a second terminal, which hangs up while
// the controlling terminal is in the program's own key mode: in the line
// editor (standard input the controlling terminal), or at the pause (standard
// input a pipe, so that the first pause can go by and the second one fails).
ended_in_key_mode output_hangs_up_in_key_mode(bool in_the_line_editor) {
    int output_master = -1;
    int output_terminal = -1;
    int input[2] = {-1, -1};
    if (openpty(&output_master, &output_terminal, nullptr, nullptr, nullptr) != 0 || pipe(input) != 0) std::abort();
    int master = -1;
    winsize size = {24, 80, 0, 0};
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        dup2(output_terminal, STDOUT_FILENO);
        if (!in_the_line_editor) dup2(input[0], STDIN_FILENO);
        for (const int fd : {output_master, output_terminal, input[0], input[1]}) close(fd);
        signal(SIGPIPE, SIG_DFL);
        execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) std::abort();
    close(output_terminal);
    close(input[0]);
    ended_in_key_mode run;
    if (in_the_line_editor) {
        if (!blocked_in(child, waiting_call::read) || !wait_for_canonical(master, false)) std::abort();
        close(output_master);
        if (write(master, "x", 1) != 1) std::abort();  // its echo cannot be drawn
    } else {
        if (write(input[1], "x\n", 2) != 2 || !blocked_in(child, waiting_call::read) ||
            !wait_for_canonical(master, false))
            std::abort();
        if (write(master, "k", 1) != 1) std::abort();  // the first pause goes by
        if (!wait_for_canonical(master, true) || !blocked_in(child, waiting_call::read)) std::abort();
        close(output_master);
        if (write(input[1], "y\n", 2) != 2) std::abort();  // the second pause cannot be shown
    }
    run.status = wait_for_end(child);
    run.errors = read_within(master, 100ms);
    tcgetattr(master, &run.settings);
    close(input[1]);
    close(master);
    if (in_the_line_editor) return run;
    close(output_master);
    return run;
}

TEST(terminal_fault, failed_write_in_the_line_editor_ends_the_program_with_the_terminal_restored) {
    const ended_in_key_mode run = output_hangs_up_in_key_mode(true);
    ASSERT_NE(run.status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_NE(run.errors.find("quorvane: cannot write to standard output: Input/output error\r\n"), std::string::npos)
        << run.errors;
    expect_same_modes(run.settings, fresh_terminal_settings());
}

TEST(terminal_fault, failed_write_at_the_pause_ends_the_program_with_the_terminal_restored) {
    const ended_in_key_mode run = output_hangs_up_in_key_mode(false);
    ASSERT_NE(run.status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.errors, "quorvane: cannot write to standard output: Input/output error\r\n");
    expect_same_modes(run.settings, fresh_terminal_settings());
}

TEST(terminal_fault, write_held_by_the_terminal_and_interrupted_by_a_stop_is_retried) {
    terminal_session session(session_parent::job_control_shell);
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for("Press any key to continue . . . "));
    ASSERT_TRUE(session.wait_for_canonical(false));
    // Ctrl+S: the terminal holds all output from now on. The key ends the
    // pause; the menu then waits in the program's own write (the line editor
    // draws nothing before it), and the stop interrupts that write.
    session.type("\x13");
    session.type("k");
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::write));
    kill(session.program(), SIGTSTP);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_foreground();
    session.type("\x11");  // Ctrl+Q: the output flows again
    ASSERT_TRUE(
        session.wait_for("Quorvane v3.0rc2 Main Menu\r\n-----------------\r\nView  Window  Help\r\n"
                         "-----------------\r\n1) Area of a Circle\r\n"));
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(terminal_fault, write_cut_short_by_a_stop_goes_on_where_it_stopped) {
    // 3,000 lines that are no number, all at hand at once: some 160 KB are
    // written before the program next waits, far more than the terminal holds
    // while nobody reads it. The stop comes while a write waits with part of
    // its bytes taken; after fg the rest follows, and nothing comes twice.
    const std::string clear = "\x1b[H\x1b[2J\x1b[3J";
    std::string input = "1\n";
    std::string expected = menu + clear + circle_frame + radius_prompt;
    for (int line = 0; line < 3000; ++line) {
        input += "a\n";
        expected += bad_number + radius_prompt;
    }
    input += "2\n4\n";
    expected += "the area of the circle is 12.5664\nPress any key to continue . . . \n" + clear + menu;
    setenv("TERM", "xterm", 1);
    terminal_session session(session_parent::job_control_shell, input_from_file(input));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::write));
    kill(session.program(), SIGTSTP);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for("Press any key to continue . . . ", 20s));
    session.type("k");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    session.more_within(100ms);
    // Some 170 KB each: the place of the first difference, not the texts.
    const std::string& written = session.screen();
    const std::string wanted = on_terminal(expected);
    EXPECT_EQ(written.size(), wanted.size());
    const auto difference = std::mismatch(written.begin(), written.end(), wanted.begin(), wanted.end());
    EXPECT_TRUE(written == wanted) << "first difference at byte " << difference.first - written.begin();
}

}  // namespace
