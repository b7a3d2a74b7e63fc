/*
 * Starts a program on three pipes and collects its output, either in one go or while a test types
 * to it step by step. Both ways go through spawn_program and start_command, which set up the
 * descriptors, SIGPIPE and the process group. run_command feeds the input and drains both outputs
 * at the same time, then turns the wait status into an exit code. running_program keeps the pipes
 * open between calls and gathers the output in one growing string that each wait checks. Its
 * finish closes the input before reading the rest, since a program may end only at the end of its
 * input.
 */
#include "run_program.h"

#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.h"
#include "terminal_session.h"

namespace {

// The descriptors are plain numbers that nothing closes by itself: whoever takes this struct must
// close all three, directly or through read_all.
struct spawned {
    child_process child;
    int input_fd;   // the write end of the child's standard input
    int output_fd;  // the read end of its standard output
    int errors_fd;  // the read end of its standard error
};

spawned spawn_program(const std::vector<std::string>& command = {QUORVANE_PROGRAM}) {
    int to_child[2], from_child[2], errors_from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0 || pipe(errors_from_child) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors_from_child[1], 2);
    // After the dup2 steps the child needs only 0, 1 and 2. If it kept to_child[1], it would hold
    // its own input open and never see the end of it.
    for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors_from_child[0], errors_from_child[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    child_process child = start_command(command, &actions);
    // The parent gives up the child's ends. While it held from_child[1] or errors_from_child[1], a
    // read here would never reach the end of output, even after the child had exited.
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);
    return {std::move(child), to_child[1], from_child[0], errors_from_child[0]};
}

// Gives -1 both for a child that did not end in time and for one ended by a signal. A raw status
// of 256 gives 1.
int exit_status(child_process& child) {
    const int status = wait_for_end(child);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string read_all(int fd, std::chrono::milliseconds limit, std::size_t bound) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string text;
    // The size is checked before a read, not after, so the text can pass the bound by up to one
    // chunk: with a bound of 1000, at most 5096 bytes. run_command relies on this overshoot to
    // tell a cut-off run from one that just fills the bound.
    while (text.size() <= bound) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready = {fd, POLLIN, 0};
        // The time left is worked out anew each round, so the limit covers the whole reading and
        // not each wait.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

int memory_file_holding(std::string_view contents) {
    // The close-on-exec flag keeps this descriptor out of started programs; a copy made with dup2
    // does not carry the flag and stays open in them.
    const int fd = memfd_create("quorvane", MFD_CLOEXEC);
    if (fd < 0 || write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) std::abort();
    // Writing left the position at the end, and a child given this file shares that position:
    // without the rewind it would read nothing.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string file_contents(int fd) {
    // Seeking to the end yields the size but also moves the position there; pread then reads from
    // byte 0 without using or moving it.
    std::string text(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    if (pread(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) std::abort();
    return text;
}

child_process start_program(posix_spawn_file_actions_t* actions, bool sigpipe_ignored) {
    return start_command({QUORVANE_PROGRAM}, actions, sigpipe_ignored);
}

child_process start_command(const std::vector<std::string>& command, posix_spawn_file_actions_t* actions,
                            bool sigpipe_ignored) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    if (!sigpipe_ignored) sigaddset(&default_signals, SIGPIPE);
    // The test process ignores SIGPIPE (a program may end before taking all
    // its input); the child gets the default back unless it is to inherit
    // the ignored signal.
    std::signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    // A group of its own: what it starts is ended with it.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The signal set and the group take effect only with these flags. Group 0 means a new group
    // whose id is the child's own pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which must stay unchanged until posix_spawn
    // returns.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first word must be a path to the program.
    if (posix_spawn(&child, argv[0], actions, &attributes, argv.data(), environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(actions);
    posix_spawnattr_destroy(&attributes);
    return child_process(child);
}

int wait_for_end(child_process& child, std::chrono::milliseconds limit) {
    const int status = child.status_within(limit);
    child.end();
    return status;
}

program_run run_program(std::string_view input, std::size_t bound) {
    return run_command({QUORVANE_PROGRAM}, input, bound);
}

program_run run_command(const std::vector<std::string>& command, std::string_view input, std::size_t bound) {
    spawned program = spawn_program(command);
    // Input is written on a thread of its own while the outputs are read. On one thread, a program
    // that fills its output pipe before taking all its input would leave both sides waiting for
    // each other. The view is not copied, so its text must outlive the join below.
    std::thread feeder([fd = program.input_fd, input] {
        std::string_view left = input;
        while (!left.empty()) {
            const ssize_t put = write(fd, left.data(), left.size());
            if (put <= 0) break;  // the program ended before taking it all
            left.remove_prefix(static_cast<std::size_t>(put));
        }
        close(fd);
    });
    std::string errors;
    std::thread error_reader([&errors, fd = program.errors_fd] { errors = read_all(fd); });
    program_run run;
    run.output = read_all(program.output_fd, std::chrono::seconds(10), bound);
    run.cut_off = run.output.size() > bound;
    if (run.cut_off) program.child.end();  // it would block on the pipe no one reads
    // A program that hangs is killed here, which frees both threads.
    run.status = exit_status(program.child);
    // Both threads use data of this call, and error_reader fills errors, so they are joined before
    // errors is moved out.
    feeder.join();
    error_reader.join();
    run.errors = std::move(errors);
    return run;
}

running_program::running_program() {
    spawned program = spawn_program();
    child_ = std::move(program.child);
    input_fd_ = program.input_fd;
    output_fd_ = program.output_fd;
    close(program.errors_fd);
}

running_program::~running_program() {
    child_.end();
    if (input_fd_ >= 0) close(input_fd_);
    if (output_fd_ >= 0) close(output_fd_);
}

// The time is taken before the write, so it is never later than the moment the program can see the
// text.
void running_program::type(std::string_view text) {
    last_typed_ = std::chrono::steady_clock::now();
    if (write(input_fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
}

testing::AssertionResult running_program::wait_for_output_ending(std::string_view text,
                                                                 std::chrono::milliseconds limit) {
    // Short looks, so that a program that waits for input without the text is
    // seen within a fraction of a second (input_wait_watch).
    constexpr int look_ms = 20;
    const auto end = std::chrono::steady_clock::now() + limit;
    input_wait_watch program(child_.id());
    input_wait_watch::outcome seen = input_wait_watch::outcome::busy;
    ssize_t got = 1;
    // output_ holds everything since the start, so a text it already ends with succeeds at once,
    // without a read.
    while (!std::string_view(output_).ends_with(text)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // Checked only after the comparison above, so a last chunk that completes the text still
        // counts as success.
        if (left.count() <= 0 || got == 0 || seen != input_wait_watch::outcome::busy) {
            // The last lines are enough to tell what went wrong.
            const std::string_view shown(output_);
            testing::AssertionResult failure = testing::AssertionFailure();
            if (seen == input_wait_watch::outcome::waiting) {
                failure << "the program waits for input, and its output does not end with " << visible(text);
            } else {
                failure << "waited " << limit.count() << " ms for the output to end with " << visible(text);
            }
            // An output of 50 bytes is shown whole; one of 500 is shown from byte 300.
            return failure << (got == 0 || seen == input_wait_watch::outcome::ended ? "\nthe output ended" : "")
                           << "\nits last 200 bytes: "
                           << visible(shown.substr(shown.size() - std::min<std::size_t>(shown.size(), 200)));
        }
        pollfd ready = {output_fd_, POLLIN, 0};
        char chunk[4096];
        if (poll(&ready, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), look_ms))) > 0) {
            got = read(output_fd_, chunk, sizeof chunk);
            if (got > 0) output_.append(chunk, static_cast<std::size_t>(got));
            program.forget();
        } else {
            // The watch is asked only when a look passes without output, so bytes already in the
            // pipe are read before the program can be taken for waiting.
            seen = program.look(last_typed_);
        }
    }
    return testing::AssertionSuccess();
}

// The input is closed first, as a program reading to the end of its input would otherwise not end.
// Each descriptor is set to -1 once closed, which keeps the destructor from closing it again.
int running_program::finish() {
    if (input_fd_ >= 0) close(input_fd_);
    input_fd_ = -1;
    output_ += read_all(output_fd_);
    output_fd_ = -1;
    return exit_status(child_);
}
