// Hostile input and faults around the program: a line far longer than the
// input buffer, standard output that fails or is gone, the terminal hung up
// while the program waits for a key, and a write that the terminal holds up
// while a stop signal comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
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

// Waits up to ten seconds for the child to end; its raw wait status, or -1
// when it did not end (it is killed then).
int wait_for_end(pid_t child) {
    int status = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        if (waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(10ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

enum class broken_output { full_device, closed, pipe_without_reader };

struct fault_run {
    int status = -1;  // the raw wait status, or -1 when the program did not end
    std::string errors;
};

// Runs the program on the input with standard output broken in the given way.
fault_run run_with_output(const std::string& input, broken_output output) {
    const int input_fd = memory_file_holding(input);
    const int errors_fd = memory_file_holding("");
    // A pipe whose read end is closed before the program starts: it never has
    // a reader, so the program's first write raises SIGPIPE however quick it is.
    int pipe_ends[2] = {-1, -1};
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) std::abort();
    close(pipe_ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, errors_fd, 2);
    if (output == broken_output::full_device) posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    if (output == broken_output::closed) posix_spawn_file_actions_addclose(&actions, 1);
    if (output == broken_output::pipe_without_reader) posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    const pid_t child = start_program(&actions);
    close(pipe_ends[1]);

    fault_run run;
    run.status = wait_for_end(child);
    run.errors = file_contents(errors_fd);
    close(input_fd);
    close(errors_fd);
    return run;
}

struct output_fault_case {
    const char* name;
    broken_output output;
    std::string input;
    int exit_status;
};

std::ostream& operator<<(std::ostream& out, const output_fault_case& c) { return out << c.name; }

class output_fault : public testing::TestWithParam<output_fault_case> {};

TEST_P(output_fault, writes_are_dropped_and_the_program_ends_as_usual) {
    const output_fault_case& c = GetParam();
    const fault_run run = run_with_output(c.input, c.output);
    ASSERT_NE(run.status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), c.exit_status);
    EXPECT_EQ(run.errors, "");
}

const std::string hostile_selections = std::string(4096, '\0') + std::string(4096, 'x');

INSTANTIATE_TEST_SUITE_P(
    broken, output_fault,
    testing::Values(output_fault_case{"full_device_quit", broken_output::full_device, "1\n2\nT 3 4\n4\n", 0},
                    output_fault_case{"full_device_end_at_a_prompt", broken_output::full_device, "2\n3\n", 1},
                    output_fault_case{"full_device_invalid_selections", broken_output::full_device, hostile_selections,
                                      0},
                    output_fault_case{"closed_quit", broken_output::closed, "1\n2\nT 3 4\n4\n", 0},
                    output_fault_case{"closed_end_at_a_prompt", broken_output::closed, "2\n3\n", 1},
                    output_fault_case{"closed_invalid_selections", broken_output::closed, hostile_selections, 0}),
    case_name{});

TEST(output_fault, pipe_without_reader_ends_the_program_by_SIGPIPE) {
    const fault_run run = run_with_output("1\n2\n4\n", broken_output::pipe_without_reader);
    ASSERT_NE(run.status, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGPIPE);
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
    if (!blocked_in(child, SYS_read)) std::abort();  // the program waits for the key
    close(master);
    return wait_for_end(child);
}

TEST(terminal_fault, hang_up_during_the_pause_ends_the_program_by_SIGHUP) {
    const int status = hang_up_at_the_pause(false);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

TEST(terminal_fault, hang_up_ignored_ends_the_wait_and_then_the_input) {
    // As under nohup: the hang-up does not end the program, the wait for the
    // key ends, and the input from the dead terminal ends the session.
    const int status = hang_up_at_the_pause(true);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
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
    ASSERT_TRUE(blocked_in(session.program(), SYS_write));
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
    ASSERT_TRUE(blocked_in(session.program(), SYS_write));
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
