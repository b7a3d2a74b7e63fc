// Runs the built program as a child process with its standard input from a
// given text and its standard output (and error) collected through pipes.
#pragma once

#include <spawn.h>

#include <string>
#include <string_view>

struct program_run {
    std::string output;  // everything written to standard output
    std::string errors;  // everything written to standard error
    int status = -1;     // the exit status, or -1 when ended by a signal
};

program_run run_program(std::string_view input);

// Starts the built program with the given descriptor actions (which it then
// destroys) and SIGPIPE at its default; gives the child's process id.
pid_t spawn_program(posix_spawn_file_actions_t* actions);
