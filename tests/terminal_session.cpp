#include "terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "case_name.h"
#include "run_program.h"

namespace {

int milliseconds_until(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool readable_within(int fd, int timeout_ms) {
    pollfd ready = {fd, POLLIN, 0};
    return poll(&ready, 1, timeout_ms) > 0;
}

// The files that stand in for the terminal as the program's standard input
// and output; -1: the terminal.
struct program_files {
    int input = -1;
    int output = -1;
    int errors = -1;
    bool non_blocking = false;  // the terminal's file description, shared by 0, 1 and 2
    bool no_controlling_terminal = false;
};

[[noreturn]] void exec_program(program_files files) {
    if (files.non_blocking) fcntl(STDERR_FILENO, F_SETFL, fcntl(STDERR_FILENO, F_GETFL) | O_NONBLOCK);
    if (files.no_controlling_terminal) {
        // The session leader lets its terminal go; the hang-up that this
        // sends to the terminal's foreground group (itself) is ignored.
        signal(SIGHUP, SIG_IGN);
        if (ioctl(STDIN_FILENO, TIOCNOTTY) != 0) _exit(126);
        signal(SIGHUP, SIG_DFL);
    }
    if (files.input >= 0) dup2(files.input, STDIN_FILENO);
    if (files.output >= 0) dup2(files.output, STDOUT_FILENO);
    if (files.errors >= 0) dup2(files.errors, STDERR_FILENO);
    signal(SIGINT, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

const int job_control_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU, SIGINT, SIGQUIT};

// The session leader under a shell: what an interactive shell does for one
// foreground job. Reports the program's id, then every stop and the end.
// How the shell treats the terminal's settings around its job.
struct shell_manner {
    bool puts_back_its_settings = false;  // its own when the job stops
    // A line editor of its own has the terminal key by key without echo
    // whenever the shell holds it, as bash's does; before fg it puts back the
    // settings it found, as bash does before it runs a job.
    bool edits_lines = false;
    bool starts_in_the_background = false;  // as after `quorvane &`
};

[[noreturn]] void run_shell(int reports, int requests, program_files files, shell_manner manner) {
    for (const int signal_number : job_control_signals) signal(signal_number, SIG_IGN);
    termios own_settings{};
    tcgetattr(STDIN_FILENO, &own_settings);
    termios editor_settings = own_settings;
    editor_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        // both sides do it: no race with the exec
        if (!manner.starts_in_the_background) tcsetpgrp(STDIN_FILENO, getpid());
        for (const int signal_number : job_control_signals) signal(signal_number, SIG_DFL);
        exec_program(files);
    }
    if (program < 0) _exit(126);
    setpgid(program, program);
    if (manner.starts_in_the_background) {
        tcsetattr(STDIN_FILENO, TCSANOW, &editor_settings);  // reading the next command
    } else {
        tcsetpgrp(STDIN_FILENO, program);
    }
    if (write(reports, &program, sizeof program) != sizeof program) _exit(126);
    for (;;) {
        int status = 0;
        if (waitpid(program, &status, WUNTRACED) < 0) {
            if (errno == EINTR) continue;
            _exit(126);
        }
        // A stopped job gives the terminal back to the shell. Its settings are
        // left as the program left them, so that the test sees those, or the
        // shell's own are put back, or its line editor's are set.
        if (WIFSTOPPED(status)) tcsetpgrp(STDIN_FILENO, getpgrp());
        if (WIFSTOPPED(status) && manner.puts_back_its_settings) tcsetattr(STDIN_FILENO, TCSANOW, &own_settings);
        if (WIFSTOPPED(status) && manner.edits_lines) tcsetattr(STDIN_FILENO, TCSANOW, &editor_settings);
        if (write(reports, &status, sizeof status) != sizeof status || !WIFSTOPPED(status)) _exit(0);
        // While it is stopped a signal may end it (kill %1): the end is
        // reported as it comes, as a shell's notice of it would be.
        for (pollfd ready = {requests, POLLIN, 0}; poll(&ready, 1, 20) == 0;) {
            int end = 0;
            if (waitpid(program, &end, WNOHANG) == program) {
                static_cast<void>(write(reports, &end, sizeof end));
                _exit(0);
            }
        }
        char request = 0;
        if (read(requests, &request, 1) != 1) {  // the test is over
            kill(-program, SIGKILL);
            waitpid(program, nullptr, 0);
            _exit(0);
        }
        if (request == 'f') {
            if (manner.edits_lines) tcsetattr(STDIN_FILENO, TCSANOW, &own_settings);
            tcsetpgrp(STDIN_FILENO, program);
        }
        kill(-program, SIGCONT);  // "bg": in the background, the shell's line editor holding the terminal
    }
}

}  // namespace

terminal_session::terminal_session(session_parent parent, const standard_streams& streams) {
    program_files files;
    files.non_blocking = streams.non_blocking;
    files.no_controlling_terminal = streams.no_controlling_terminal;
    if (streams.input_file) files.input = memory_file_holding(*streams.input_file);
    if (streams.output_to_file) files.output = output_file_ = memory_file_holding("");
    if (streams.errors == errors_go_to::file) files.errors = errors_file_ = memory_file_holding("");
    int gone_reader[2] = {-1, -1};
    if (streams.errors == errors_go_to::gone_reader) {
        if (pipe2(gone_reader, O_CLOEXEC) != 0) std::abort();
        files.errors = gone_reader[1];
    }
    int reports[2] = {-1, -1};
    int requests[2] = {-1, -1};
    if (parent != session_parent::none && (pipe2(reports, O_CLOEXEC) != 0 || pipe2(requests, O_CLOEXEC) != 0))
        std::abort();
    winsize size = {24, 80, 0, 0};
    const pid_t child = forkpty(&master_, nullptr, nullptr, &size);
    if (child < 0) std::abort();
    if (child == 0) {
        if (parent == session_parent::none) exec_program(files);
        close(reports[0]);
        close(requests[1]);
        shell_manner manner;
        manner.puts_back_its_settings = parent == session_parent::shell_putting_back_its_settings;
        manner.edits_lines = parent == session_parent::line_editing_shell ||
                             parent == session_parent::line_editing_shell_starting_it_in_the_background;
        manner.starts_in_the_background = parent == session_parent::line_editing_shell_starting_it_in_the_background;
        run_shell(reports[1], requests[0], files, manner);
    }
    child_ = child_process(child);
    if (files.input >= 0) close(files.input);
    if (gone_reader[0] >= 0) {
        close(gone_reader[0]);  // the reader goes before the program can write
        close(gone_reader[1]);
    }
    program_ = child;
    if (parent != session_parent::none) {
        close(reports[1]);
        close(requests[0]);
        reports_ = reports[0];
        requests_ = requests[1];
        if (!readable_within(reports_, 10'000) || read(reports_, &program_, sizeof program_) != sizeof program_)
            std::abort();
    }
}

terminal_session::~terminal_session() {
    // The program and the shell alike, and all they started, before the
    // terminal goes.
    child_.end();
    if (requests_ >= 0) close(requests_);
    close(master_);
    if (reports_ >= 0) close(reports_);
    if (output_file_ >= 0) close(output_file_);
    if (errors_file_ >= 0) close(errors_file_);
}

void terminal_session::type(const std::string& keys) {
    last_typed_ = std::chrono::steady_clock::now();
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void terminal_session::type_reading_along(const std::string& keys) {
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    std::size_t typed = 0;
    while (typed < keys.size()) {
        pollfd ready = {master_, POLLIN | POLLOUT, 0};
        if (poll(&ready, 1, 10'000) <= 0) break;
        if ((ready.revents & POLLIN) != 0) {
            char chunk[4096];
            const ssize_t got = read(master_, chunk, sizeof chunk);
            if (got > 0) screen_.append(chunk, static_cast<std::size_t>(got));
        }
        if ((ready.revents & POLLOUT) != 0) {
            const ssize_t put = write(master_, keys.data() + typed, keys.size() - typed);
            if (put > 0) typed += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN) break;
        }
        if ((ready.revents & (POLLERR | POLLHUP)) != 0) break;
    }
    fcntl(master_, F_SETFL, flags);
    last_typed_ = std::chrono::steady_clock::now();
    EXPECT_EQ(typed, keys.size()) << "the program stopped taking keys";
}

std::size_t terminal_session::read_until(const std::string& text, std::chrono::milliseconds limit,
                                         input_wait_watch::outcome& seen) {
    // Short looks, so that a program that waits for input without the text is
    // seen within a fraction of a second.
    constexpr int look_ms = 20;
    const auto end = std::chrono::steady_clock::now() + limit;
    input_wait_watch program(program_);
    seen = input_wait_watch::outcome::busy;
    for (std::size_t found = screen_.find(text, seen_);; found = screen_.find(text, seen_)) {
        if (found != std::string::npos) return found;
        const int left = milliseconds_until(end);
        if (left == 0) return std::string::npos;
        if (read_some(std::min(left, look_ms))) {
            program.forget();
            continue;
        }
        seen = program.look(last_typed_);
        if (seen != input_wait_watch::outcome::busy) {
            // What the program wrote just before it slept may still be on
            // its way through the terminal.
            while (read_some(look_ms)) {
            }
            if (screen_.find(text, seen_) == std::string::npos) return std::string::npos;
        }
    }
}

testing::AssertionResult terminal_session::wait_for(const std::string& text, std::chrono::milliseconds limit) {
    input_wait_watch::outcome seen = input_wait_watch::outcome::busy;
    const std::size_t found = read_until(text, limit, seen);
    if (found != std::string::npos) {
        seen_ = found + text.size();
        return testing::AssertionSuccess();
    }
    // A screenful, at most: its end is where the program went wrong.
    constexpr std::size_t most_shown = 2000;
    const std::string_view since(std::string_view(screen_).substr(seen_));
    const std::size_t left_out = since.size() > most_shown ? since.size() - most_shown : 0;
    testing::AssertionResult failure = testing::AssertionFailure();
    if (seen == input_wait_watch::outcome::waiting) {
        failure << "the program waits for input, and the screen does not hold " << visible(text);
    } else if (seen == input_wait_watch::outcome::ended) {
        failure << "the program ended, and the screen does not hold " << visible(text);
    } else {
        failure << "waited " << limit.count() << " ms for " << visible(text);
    }
    failure << "\nthe screen showed after the last text waited for: ";
    if (left_out > 0) failure << "(" << left_out << " bytes, then) ";
    return failure << visible(since.substr(left_out));
}

std::string terminal_session::more_until(const std::string& text, std::chrono::milliseconds limit) {
    input_wait_watch::outcome seen = input_wait_watch::outcome::busy;
    read_until(text, limit, seen);
    return screen_.substr(seen_);
}

std::string terminal_session::more_within(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const int left = milliseconds_until(end);
        if (left == 0 || !read_some(left)) break;
    }
    return screen_.substr(seen_);
}

namespace {

// What the kernel shows of a process: ended (or reaped), asleep in the system
// call with the number given, or neither (running, or on its way).
struct process_state {
    bool ended = false;
    std::optional<long> asleep_in;
};

process_state state_of(pid_t process) {
    const std::string proc = "/proc/" + std::to_string(process);
    // The number of the system call it is in, or "running"; then the state
    // letter after the name in brackets: S is asleep, Z and X gone.
    std::ifstream syscall_file(proc + "/syscall");
    long number = -1;
    const bool in_a_call = static_cast<bool>(syscall_file >> number);
    std::ifstream stat_file(proc + "/stat");
    std::string stat;
    std::getline(stat_file, stat);
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= stat.size()) return {true, std::nullopt};
    const char state = stat[name_end + 2];
    if (state == 'Z' || state == 'X') return {true, std::nullopt};
    if (in_a_call && state == 'S') return {false, number};
    return {};
}

// A child that sleeps in the call for good: on an empty pipe (read, poll) or
// on a full one (write). It writes one byte to `ready` just before.
[[noreturn]] void sleep_in(waiting_call call, int ready) {
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) _exit(1);
    char byte = 'x';
    if (call == waiting_call::write) {
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        while (write(ends[1], &byte, 1) == 1) {
        }
        fcntl(ends[1], F_SETFL, 0);
    }
    if (write(ready, &byte, 1) != 1) _exit(1);
    pollfd readable = {ends[0], POLLIN, 0};
    switch (call) {
    case waiting_call::read:
        static_cast<void>(read(ends[0], &byte, 1));
        break;
    case waiting_call::write:
        static_cast<void>(write(ends[1], &byte, 1));
        break;
    case waiting_call::poll:
        static_cast<void>(poll(&readable, 1, -1));
        break;
    }
    _exit(1);
}

// The number the kernel shows for a process asleep in the call, learnt from a
// child that sleeps in it; nothing when the child could not be seen asleep.
std::optional<long> number_shown_for(waiting_call call) {
    int ready[2] = {-1, -1};
    if (pipe2(ready, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t id = fork();
    if (id == 0) sleep_in(call, ready[1]);
    child_process child(id);
    close(ready[1]);
    char byte = 0;
    std::optional<long> number;
    if (id > 0 && readable_within(ready[0], 10'000) && read(ready[0], &byte, 1) == 1) {
        // Past the byte its next sleep is the call; seen twice apart, so that
        // a passing sleep elsewhere (an emulator's own lock) is not taken.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!number && std::chrono::steady_clock::now() < end) {
            const process_state first = state_of(id);
            if (first.ended) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (first.asleep_in && state_of(id).asleep_in == first.asleep_in) number = first.asleep_in;
        }
    }
    child.end();
    close(ready[0]);
    return number;
}

long expected_number(waiting_call call) {
    static std::optional<long> learnt[3];
    std::optional<long>& number = learnt[static_cast<int>(call)];
    if (!number) number = number_shown_for(call);
    if (!number) {
        std::fprintf(stderr, "blocked_in: a child asleep in the call was not seen asleep\n");
        return -1;
    }
    return *number;
}

}  // namespace

testing::AssertionResult blocked_in(pid_t process, waiting_call call, std::chrono::milliseconds limit) {
    static const char* const call_names[] = {"read", "write", "poll"};
    const char* const name = call_names[static_cast<int>(call)];
    const long wanted = expected_number(call);
    if (wanted < 0) return testing::AssertionFailure() << "no child of the test was seen asleep in " << name;
    const auto end = std::chrono::steady_clock::now() + limit;
    process_state state;
    while (std::chrono::steady_clock::now() < end) {
        state = state_of(process);
        if (state.ended) return testing::AssertionFailure() << "the process ended before it slept in " << name;
        if (state.asleep_in == wanted) return testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the process did not sleep in " << name << " (system call " << wanted << ") within " << limit.count()
            << " ms; seen last ";
    if (state.asleep_in) {
        failure << "asleep in system call " << *state.asleep_in;
    } else {
        failure << "running";
    }
    return failure;
}

namespace {

// How often the process has gone to sleep since it started: a sleep that ended
// and began again between two looks shows here.
long wakings_of(pid_t process) {
    std::ifstream status_file("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status_file, line)) {
        if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(line.find(':') + 1));
    }
    return -1;
}

}  // namespace

input_wait_watch::outcome input_wait_watch::look(std::chrono::steady_clock::time_point last_typed) {
    constexpr auto quiet = std::chrono::milliseconds(250);
    const auto now = std::chrono::steady_clock::now();
    const process_state state = state_of(process_);
    if (state.ended) return outcome::ended;
    const bool in_input_call = state.asleep_in && (*state.asleep_in == expected_number(waiting_call::read) ||
                                                   *state.asleep_in == expected_number(waiting_call::poll));
    const long wakings = wakings_of(process_);
    if (!in_input_call || wakings < 0) {
        seen_ = false;
        return outcome::busy;
    }
    if (!seen_ || *state.asleep_in != call_ || wakings != wakings_) {
        seen_ = true;
        call_ = *state.asleep_in;
        wakings_ = wakings;
        since_ = now;
        return outcome::busy;
    }
    return now - since_ >= quiet && now - last_typed >= quiet ? outcome::waiting : outcome::busy;
}

std::string terminal_session::output_file() const { return file_contents(output_file_); }

std::string terminal_session::errors_file() const { return file_contents(errors_file_); }

bool terminal_session::running() {
    if (ended_) return false;
    if (reports_ >= 0) return !readable_within(reports_, 0);
    return child_.status_within(std::chrono::milliseconds(0)) == -1;
}

int terminal_session::end_status(std::chrono::milliseconds limit) {
    if (ended_) return status_;
    const auto end = std::chrono::steady_clock::now() + limit;
    if (reports_ >= 0) {
        for (int status = next_report(limit); status != -1;
             status = next_report(std::chrono::milliseconds(milliseconds_until(end)))) {
            if (!WIFSTOPPED(status)) {
                ended_ = true;
                status_ = status;
                return status;
            }
        }
    } else {
        const int status = child_.status_within(std::chrono::milliseconds(milliseconds_until(end)));
        if (status != -1) {
            ended_ = true;
            status_ = status;
            return status;
        }
    }
    return -1;
}

termios terminal_session::settings() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
}

testing::AssertionResult wait_for_canonical(int master, bool canonical, std::chrono::milliseconds limit) {
    // The terminal tells nobody when its settings change: look again and again.
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        termios now{};
        if (tcgetattr(master, &now) == 0 && ((now.c_lflag & ICANON) != 0) == canonical) {
            return testing::AssertionSuccess();
        }
        if (std::chrono::steady_clock::now() >= end) {
            return testing::AssertionFailure() << "the terminal stayed " << (canonical ? "key by key" : "canonical")
                                               << " for " << limit.count() << " ms";
        }
        usleep(1000);
    }
}

testing::AssertionResult terminal_session::wait_for_canonical(bool canonical, std::chrono::milliseconds limit) const {
    return ::wait_for_canonical(master_, canonical, limit);
}

testing::AssertionResult terminal_session::wait_for_stop(std::chrono::milliseconds limit) {
    if (reports_ < 0) return testing::AssertionFailure() << "no shell to report a stop";
    const int status = next_report(limit);
    if (status == -1)
        return testing::AssertionFailure() << "the program did not stop within " << limit.count() << " ms";
    if (WIFSTOPPED(status)) return testing::AssertionSuccess();
    ended_ = true;
    status_ = status;
    return testing::AssertionFailure() << "the program ended instead of stopping: "
                                       << (WIFSIGNALED(status) ? "signal " : "exit status ")
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
}

void terminal_session::resume_in_foreground() {
    const char request = 'f';
    ASSERT_EQ(write(requests_, &request, 1), 1);
}

void terminal_session::resume_in_background() {
    const char request = 'b';
    ASSERT_EQ(write(requests_, &request, 1), 1);
}

void terminal_session::change_settings(const termios& wanted) const {
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &wanted), 0);
}

void terminal_session::resize(unsigned short rows, unsigned short columns) const {
    const winsize size = {rows, columns, 0, 0};
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
}

bool terminal_session::read_some(int timeout_ms) {
    if (!readable_within(master_, timeout_ms)) return false;
    char chunk[4096];
    const ssize_t got = read(master_, chunk, sizeof chunk);
    if (got <= 0) return false;
    screen_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

int terminal_session::next_report(std::chrono::milliseconds limit) {
    int status = -1;
    if (limit.count() <= 0 || !readable_within(reports_, static_cast<int>(limit.count())) ||
        read(reports_, &status, sizeof status) != sizeof status)
        return -1;
    return status;
}
