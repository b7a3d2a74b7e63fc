#include "run_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
    close(fd);
    return text;
}

}  // namespace

pid_t spawn_program(posix_spawn_file_actions_t* actions) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char program[] = QUORVANE_PROGRAM;
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program, actions, &attributes, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(actions);
    posix_spawnattr_destroy(&attributes);
    return child;
}

program_run run_program(std::string_view input) {
    int to_child[2], from_child[2], errors_from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0 || pipe(errors_from_child) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors_from_child[1], 2);
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors_from_child[0], errors_from_child[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // The test process ignores SIGPIPE (a program may end before taking all
    // its input); the child gets the default back.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t child = spawn_program(&actions);
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);

    std::thread feeder([fd = to_child[1], input] {
        std::string_view left = input;
        while (!left.empty()) {
            const ssize_t put = write(fd, left.data(), left.size());
            if (put <= 0) break;  // the program ended before taking it all
            left.remove_prefix(static_cast<std::size_t>(put));
        }
        close(fd);
    });
    std::string errors;
    std::thread error_reader([&errors, fd = errors_from_child[0]] { errors = read_all(fd); });
    program_run run;
    run.output = read_all(from_child[0]);
    feeder.join();
    error_reader.join();
    run.errors = std::move(errors);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
