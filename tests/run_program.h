// Runs the built program as a child process with its standard input from a
// given text and its standard output (and error) collected through pipes.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"

struct program_run {
    std::string output;    // everything written to standard output, or all up to the output bound
    std::string errors;    // everything written to standard error
    int status = -1;       // the exit status, or -1 when ended by a signal, hung or cut off (it is killed then)
    bool cut_off = false;  // it wrote more than the output bound and was killed there
};

// As much output as a reader takes from a program before it stops: over twice
// the longest session any test runs. A program that goes on writing for ever
// fills neither the test's memory nor the time limit.
constexpr std::size_t output_bound = std::size_t{16} << 20;

// Runs the program on the input. Once it has written more than the bound
// (a test that knows how much to expect gives a bound of its own), it is
// killed at once: it is going on for ever, as a rule, and waiting would only
// take the time limit.
program_run run_program(std::string_view input, std::size_t bound = output_bound);
// The same for another command: its path and its arguments.
program_run run_command(const std::vector<std::string>& command, std::string_view input,
                        std::size_t bound = output_bound);

// The wait status of a program that exited with the code.
constexpr int exited(int code) { return code << 8; }

// A file in memory holding the text, read from its start: a standard input
// that gives everything at once, or (empty) a standard output to look at.
int memory_file_holding(std::string_view contents);
// Reads the descriptor (a pipe) to its end, then closes it. A program that
// hangs never ends its output: what came within the time is given then. A
// program that goes on writing is read no further than just past the bound.
std::string read_all(int fd, std::chrono::milliseconds limit = std::chrono::seconds(10),
                     std::size_t bound = output_bound);
// All that the file holds, whatever its read position.
std::string file_contents(int fd);

// Starts the built program with the given descriptor actions (which it then
// destroys) and SIGPIPE at its default, or ignored as some parents leave it,
// in a process group of its own.
child_process start_program(posix_spawn_file_actions_t* actions, bool sigpipe_ignored = false);
child_process start_command(const std::vector<std::string>& command, posix_spawn_file_actions_t* actions,
                            bool sigpipe_ignored = false);

// Waits up to ten seconds for the child to end; its raw wait status, or -1
// when it did not end. Either way the child, and all it started, is then
// killed and reaped.
int wait_for_end(child_process& child, std::chrono::milliseconds limit = std::chrono::seconds(10));

// The program on pipes that stay open: the test types into its standard input
// a piece at a time and watches what reaches its standard output meanwhile.
class running_program {
public:
    running_program();
    ~running_program();
    running_program(const running_program&) = delete;
    running_program& operator=(const running_program&) = delete;

    void type(std::string_view text);
    // Reads the output until it ends with the text (true), or the program
    // waits for input without it (input_wait_watch), or the time is up: the
    // failure then shows the text waited for beside the output's end.
    testing::AssertionResult wait_for_output_ending(std::string_view text, std::chrono::milliseconds limit);
    // Closes the standard input, reads the output to its end, gives the status
    // as run_program does.
    int finish();
    const std::string& output() const { return output_; }

private:
    int input_fd_ = -1;
    int output_fd_ = -1;
    child_process child_;
    std::string output_;
    std::chrono::steady_clock::time_point last_typed_;
};
