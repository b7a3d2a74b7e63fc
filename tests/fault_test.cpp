// Hostile input and faults around the program: a line far longer than the
// input buffer, the terminal hung up while the program waits for a key, and a
// write that the terminal holds up while a stop signal comes. (The standard
// streams in every state a parent can hand them over: stream_test.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "case_name.h"
#include "child_process.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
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
    EXPECT_EQ(count(run.output, bad_number), 1U);
    EXPECT_EQ(count(run.output, circle_label + "12.5664\n"), 1U);
    EXPECT_LT(run.output.size(), 1000U);  // nothing of the line comes back
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
}

// Hang-ups of the terminal while the program waits at it: for a key at the
// pause, or for a line in the line editor at the menu. The master side closed
// makes its reads fail (EIO), and the program, leading the terminal's session,
// gets SIGHUP. A hang-up of the terminal itself makes its reads give 0 and its
// writes fail: the program is started as from a login shell, whose leader
// hangs up its own terminal with vhangup() (root only), as a login's end does,
// and takes the hang-up's SIGHUP and SIGCONT itself. (The system call, not
// the TIOCVHANGUP ioctl, which emulators of other processors refuse.) Under
// nohup (SIGHUP ignored) the program goes on and must end all the same.
// The line at the menu empty, or half typed: a 4 (Quit) without Enter, which
// the hang-up must not hand over as if Enter had been pressed.
enum class waiting_for { key_at_the_pause, line_at_the_menu, half_typed_line_at_the_menu };
enum class hang_up { master_closed, terminal_hung_up };

struct hang_up_case {
    std::string name;
    waiting_for where;
    hang_up how;
    bool hang_up_ignored;
    int status;          // the raw wait status
    std::string errors;  // standard error, a pipe of its own
};

std::ostream& operator<<(std::ostream& out, const hang_up_case& c) { return out << c.name; }

struct hung_up_run {
    int status = -1;  // the raw wait status, or -1 when the program did not end
    std::string errors;
};

[[noreturn]] void exec_program(bool hang_up_ignored, int errors) {
    signal(SIGHUP, hang_up_ignored ? SIG_IGN : SIG_DFL);
    dup2(errors, STDERR_FILENO);
    setenv("TERM", "xterm", 1);
    execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

// The session leader of a login shell with one job in the foreground: it
// hangs up the terminal when a byte comes on `orders`, survives the hang-up and
// ends as the program ends (with status 125 if the hang-up was refused).
[[noreturn]] void lead_the_session(bool hang_up_ignored, int errors, int report, int orders) {
    signal(SIGHUP, SIG_IGN);
    const pid_t program = fork();
    if (program == 0) exec_program(hang_up_ignored, errors);
    if (program < 0 || write(report, &program, sizeof program) != sizeof program) _exit(126);
    char order = 0;
    if (read(orders, &order, 1) == 1 && vhangup() != 0) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        _exit(125);
    }
    int status = 0;
    if (waitpid(program, &status, 0) < 0) _exit(126);
    if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
    _exit(126);
}

hung_up_run run_until_hang_up(const hang_up_case& c) {
    int errors[2] = {-1, -1};
    int report[2] = {-1, -1};
    int orders[2] = {-1, -1};
    if (pipe2(errors, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0 || pipe2(orders, O_CLOEXEC) != 0) std::abort();
    int master = -1;
    winsize size = {24, 80, 0, 0};
    const pid_t leader = forkpty(&master, nullptr, nullptr, &size);
    if (leader == 0) {
        if (c.how == hang_up::master_closed) exec_program(c.hang_up_ignored, errors[1]);
        close(orders[1]);
        lead_the_session(c.hang_up_ignored, errors[1], report[1], orders[0]);
    }
    if (leader < 0) std::abort();
    // The leader, and the program under it, whichever way the run ends.
    child_process child(leader);
    close(errors[1]);
    close(report[1]);
    close(orders[0]);
    pid_t program = leader;
    if (c.how == hang_up::terminal_hung_up) {
        pollfd ready = {report[0], POLLIN, 0};
        if (poll(&ready, 1, 10'000) <= 0 || read(report[0], &program, sizeof program) != sizeof program) std::abort();
    }
    close(report[0]);
    std::string awaited = selection_prompt_text;
    std::string keys;  // typed at the menu
    if (c.where == waiting_for::key_at_the_pause) {
        awaited = pause_at_terminal;
        keys = "x\n";
    } else if (c.where == waiting_for::half_typed_line_at_the_menu) {
        awaited = selection_prompt_text + "4";
        keys = "4";
    }
    std::string screen;
    bool typed = keys.empty();
    const auto give_up = std::chrono::steady_clock::now() + 10s;
    while (screen.find(awaited) == std::string::npos && std::chrono::steady_clock::now() < give_up) {
        if (!typed && screen.find(selection_prompt_text) != std::string::npos) {
            typed = write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
        }
        pollfd ready = {master, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char chunk[1024];
        const ssize_t got = read(master, chunk, sizeof chunk);
        if (got > 0) screen.append(chunk, static_cast<std::size_t>(got));
    }
    hung_up_run run;
    if (!blocked_in(program, waiting_call::read) || !wait_for_canonical(master, false)) {
        child.end();  // it does not wait where it should
        close(master);
        close(errors[0]);
        close(orders[1]);
        return run;
    }
    if (c.how == hang_up::master_closed) {
        close(master);
    } else if (write(orders[1], "h", 1) != 1) {
        std::abort();
    }
    close(orders[1]);
    run.status = wait_for_end(child);
    run.errors = read_all(errors[0], 1s);
    if (c.how == hang_up::terminal_hung_up) close(master);
    return run;
}

class terminal_hung_up : public testing::TestWithParam<hang_up_case> {};

TEST_P(terminal_hung_up, ends_the_program) {
    const hang_up_case& c = GetParam();
    const hung_up_run run = run_until_hang_up(c);
    ASSERT_NE(run.status, -1) << "the program did not end";
    EXPECT_EQ(run.status, c.status) << (WIFSIGNALED(run.status) ? "ended by signal " : "exit status ")
                                    << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : WEXITSTATUS(run.status));
    EXPECT_EQ(run.errors, c.errors);
}

const std::string failed_terminal_read = "quorvane: cannot read the terminal: Input/output error\n";
const std::string failed_input_read = "quorvane: cannot read standard input: Input/output error\n";
const std::string failed_write = "quorvane: cannot write to standard output: Input/output error\n";

INSTANTIATE_TEST_SUITE_P(
    while_waiting, terminal_hung_up,
    testing::Values(hang_up_case{"at_the_pause_by_SIGHUP", waiting_for::key_at_the_pause, hang_up::master_closed, false,
                                 SIGHUP, ""},
                    hang_up_case{"in_the_editor_by_SIGHUP", waiting_for::line_at_the_menu, hang_up::master_closed,
                                 false, SIGHUP, ""},
                    // Under nohup: a read that fails ends the program on it.
                    hang_up_case{"at_the_pause_ignored_on_the_failed_read", waiting_for::key_at_the_pause,
                                 hang_up::master_closed, true, exited(2), failed_terminal_read},
                    hang_up_case{"in_the_editor_ignored_on_the_failed_read", waiting_for::line_at_the_menu,
                                 hang_up::master_closed, true, exited(2), failed_input_read},
                    // Under nohup, reads that give 0: the wait ends (at the pause, as a
                    // key would; in the editor, as the end of input would), and the next
                    // write to the dead terminal fails and ends the program.
                    hang_up_case{"at_the_pause_ignored_on_the_next_write", waiting_for::key_at_the_pause,
                                 hang_up::terminal_hung_up, true, exited(2), failed_write},
                    hang_up_case{"in_the_editor_ignored_on_the_next_write", waiting_for::line_at_the_menu,
                                 hang_up::terminal_hung_up, true, exited(2), failed_write},
                    // A half-typed line is dropped, not taken as if Enter had
                    // been pressed: the 4 does not quit with status 0.
                    hang_up_case{"mid_line_by_SIGHUP", waiting_for::half_typed_line_at_the_menu, hang_up::master_closed,
                                 false, SIGHUP, ""},
                    hang_up_case{"mid_line_ignored_on_the_next_write", waiting_for::half_typed_line_at_the_menu,
                                 hang_up::terminal_hung_up, true, exited(2), failed_write}),
    case_name{});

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
    std::string failed_step;  // the first step that did not come as it should, and what was seen
    int status = -1;          // the raw wait status, or -1 when the program did not end
    std::string errors;       // what standard error, the controlling terminal, showed
    termios settings{};       // the controlling terminal's settings after the end
    std::string seen;         // where the program was when it did not end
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
    const pid_t program = forkpty(&master, nullptr, nullptr, &size);
    if (program == 0) {
        dup2(output_terminal, STDOUT_FILENO);
        if (!in_the_line_editor) dup2(input[0], STDIN_FILENO);
        for (const int fd : {output_master, output_terminal, input[0], input[1]}) close(fd);
        signal(SIGPIPE, SIG_DFL);
        execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (program < 0) std::abort();
    child_process child(program);
    close(output_terminal);
    close(input[0]);
    ended_in_key_mode run;
    // The steps up to the hang-up, each of which must come as it should.
    const auto step = [&run](const char* what, const testing::AssertionResult& result) {
        if (!result) run.failed_step = std::string(what) + ": " + result.message();
        return static_cast<bool>(result);
    };
    const auto hang_up_output = [&output_master] {
        close(output_master);
        output_master = -1;
    };
    bool ready = false;
    if (in_the_line_editor) {
        ready = step("the editor waits for the line", blocked_in(program, waiting_call::read)) &&
                step("the editor holds the terminal in key mode", wait_for_canonical(master, false));
        if (ready) {
            hang_up_output();
            if (write(master, "x", 1) != 1) std::abort();  // its echo cannot be drawn
        }
    } else {
        if (write(input[1], "x\n", 2) != 2) std::abort();
        ready = step("the first pause holds the terminal in key mode", wait_for_canonical(master, false)) &&
                step("the first pause waits for its key", blocked_in(program, waiting_call::read));
        if (ready && write(master, "k", 1) != 1) std::abort();  // the first pause goes by
        ready = ready && step("the first pause gives the terminal back", wait_for_canonical(master, true)) &&
                step("the menu waits for a selection", blocked_in(program, waiting_call::read));
        if (ready) {
            hang_up_output();
            if (write(input[1], "y\n", 2) != 2) std::abort();  // the second pause cannot be shown
        }
    }
    if (ready) {
        run.status = wait_for_end(child);
        if (run.status == -1) {
            const testing::AssertionResult in_read = blocked_in(program, waiting_call::read, 100ms);
            run.seen = in_read ? "asleep in read" : in_read.message();
        }
        run.errors = read_within(master, 100ms);
        tcgetattr(master, &run.settings);
    }
    close(input[1]);
    close(master);
    if (output_master >= 0) close(output_master);
    return run;
}

TEST(terminal_fault, failed_write_in_the_line_editor_ends_the_program_with_the_terminal_restored) {
    const ended_in_key_mode run = output_hangs_up_in_key_mode(true);
    ASSERT_EQ(run.failed_step, "");
    ASSERT_NE(run.status, -1) << "the program did not end (" << run.seen << "); the terminal showed \"" << run.errors
                              << '"';
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_TRUE(holds(run.errors, "quorvane: cannot write to standard output: Input/output error\r\n"));
    expect_same_modes(run.settings, fresh_terminal_settings());
}

TEST(terminal_fault, failed_write_at_the_pause_ends_the_program_with_the_terminal_restored) {
    const ended_in_key_mode run = output_hangs_up_in_key_mode(false);
    ASSERT_EQ(run.failed_step, "");
    ASSERT_NE(run.status, -1) << "the program did not end (" << run.seen << "); the terminal showed \"" << run.errors
                              << '"';
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), 2);
    EXPECT_EQ(run.errors, "quorvane: cannot write to standard output: Input/output error\r\n");
    expect_same_modes(run.settings, fresh_terminal_settings());
}

TEST(terminal_fault, write_held_by_the_terminal_and_interrupted_by_a_stop_is_retried) {
    terminal_session session(session_parent::job_control_shell);
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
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
    ASSERT_TRUE(session.wait_for(main_title + "\r\n" + main_rule + "\r\n" + menu_bar_text + "\r\n" + main_rule +
                                 "\r\n" + circle_item + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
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
    expected += circle_label + "12.5664\n" + pause_at_terminal + "\n" + clear + menu;
    setenv("TERM", "xterm", 1);
    terminal_session session(session_parent::job_control_shell, input_from_file(input));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::write));
    kill(session.program(), SIGTSTP);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for(pause_at_terminal, 20s));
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

// Built where the test programs run on this machine's own processor: the
// tracer sees the program's system calls by their numbers on that processor.
// Under user-mode emulation (the cross builds) it would see the emulator's
// calls, if the system let it trace at all.
#ifndef QUORVANE_TESTS_UNDER_EMULATION
// A signal at each step of the pause's set-up and teardown, made to come at
// that step and no other: a tracer (ptrace) stops the program at the end of
// each system call in turn, the signal is sent while it is stopped there, and
// the program is let go, so that the signal is taken as that call returns.
// The steps are the calls that follow the line editor's giving back of the
// terminal (set-up: through key mode and the signals' handlers, up to the
// read of the key), or the read of the key (teardown: up to the next output),
// as long as they are calls on the terminal's settings or on signals.
class system_call_tracer {
public:
    // Takes the running process: false where tracing is refused (as under a
    // processor's emulator, or in a sandbox).
    bool seize(pid_t process) {
        if (ptrace(PTRACE_SEIZE, process, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD)) != 0) return false;
        process_ = process;
        return ptrace(PTRACE_INTERRUPT, process, nullptr, nullptr) == 0 && stopped();
    }
    ~system_call_tracer() { let_go(); }
    system_call_tracer() = default;
    system_call_tracer(const system_call_tracer&) = delete;
    system_call_tracer& operator=(const system_call_tracer&) = delete;

    struct call {
        unsigned long number;
        unsigned long arguments[2];
    };
    // Runs the process to its next entry to or exit from a system call: the
    // call, or nothing when it ended or did not get there within the time.
    // `entering` tells which.
    std::optional<call> next(bool& entering) {
        for (;;) {
            if (ptrace(PTRACE_SYSCALL, process_, nullptr, reinterpret_cast<void*>(inject_)) != 0) return std::nullopt;
            inject_ = 0;
            int status = 0;
            if (!stopped(&status)) return std::nullopt;
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                // a signal on its way to the program: it goes on to it
                if (status >> 16 == 0) inject_ = WSTOPSIG(status);
                continue;
            }
            __ptrace_syscall_info info = {};
            if (ptrace(PTRACE_GET_SYSCALL_INFO, process_, reinterpret_cast<void*>(sizeof info), &info) <= 0)
                return std::nullopt;
            entering = info.op == PTRACE_SYSCALL_INFO_ENTRY;
            if (entering)
                last_ = {
                    static_cast<unsigned long>(info.entry.nr),
                    {static_cast<unsigned long>(info.entry.args[0]), static_cast<unsigned long>(info.entry.args[1])}};
            return last_;
        }
    }
    void let_go() {
        if (process_ > 0) ptrace(PTRACE_DETACH, process_, nullptr, reinterpret_cast<void*>(inject_));
        process_ = -1;
    }

private:
    bool stopped(int* status = nullptr) {
        int seen = 0;
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < give_up) {
            const pid_t changed = waitpid(process_, &seen, __WALL | WNOHANG);
            if (changed == process_) {
                if (status != nullptr) *status = seen;
                return WIFSTOPPED(seen);
            }
            if (changed < 0) return false;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    pid_t process_ = -1;
    int inject_ = 0;
    call last_ = {};
};

enum class pause_stretch { set_up, teardown };

bool is_a_step(unsigned long number) {
#ifdef SYS_getpgrp
    if (number == SYS_getpgrp) return true;  // whose the terminal is
#endif
    return number == SYS_ioctl || number == SYS_getpgid || number == SYS_rt_sigprocmask || number == SYS_rt_sigaction;
}

// Sends the signal as the step numbered `step` of the stretch returns (0:
// the call the stretch starts after). False when the stretch has fewer steps,
// or the tracer could not follow the program; `failure` says which.
bool signal_at_step(terminal_session& session, pause_stretch stretch, int step, int signal_number,
                    std::string& failure) {
    system_call_tracer tracer;
    if (!tracer.seize(session.program())) {
        failure = "no tracing here";
        return false;
    }
    session.type(stretch == pause_stretch::set_up ? "x\n" : "k");
    bool started = false;
    int steps = 0;
    for (;;) {
        bool entering = false;
        const auto call = tracer.next(entering);
        if (!call) {
            failure = "the tracer lost the program";
            return false;
        }
        if (!started) {
            // set-up: after the editor gives the terminal back (TCSADRAIN);
            // teardown: after the read of the key
            started = !entering &&
                      (stretch == pause_stretch::set_up ? call->number == SYS_ioctl && call->arguments[1] == TCSETSW
                                                        : call->number == SYS_read);
            if (!started) continue;
        } else if (entering) {
            if (!is_a_step(call->number)) return false;  // past the stretch
            continue;
        }
        if (steps++ == step) {
            kill(session.program(), signal_number);
            tracer.let_go();
            return true;
        }
    }
}

struct stretch_case {
    std::string name;
    pause_stretch stretch;
    int signal_number;
};

std::ostream& operator<<(std::ostream& out, const stretch_case& c) { return out << c.name; }

class signal_in_the_pause : public testing::TestWithParam<stretch_case> {};

// Ctrl+C (SIGINT) ends the program there with the terminal as it was. Ctrl+Z
// (SIGTSTP), then bg and fg, as a person at bash would: the pause waits for
// its key in key mode after fg, and leaves the terminal as it was found, not
// with the settings of the shell's line editor, which has it while the
// program runs in the background.
TEST_P(signal_in_the_pause, at_each_step_leaves_the_terminal_as_it_was) {
    const stretch_case& row = GetParam();
    setenv("TERM", "xterm", 1);
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    int steps = 0;
    for (bool more = true; more; ++steps) {
        SCOPED_TRACE("step " + std::to_string(steps));
        terminal_session session(session_parent::line_editing_shell);
        ASSERT_TRUE(session.wait_for(selection_prompt_text));
        ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
        if (row.stretch == pause_stretch::teardown) {
            session.type("x\n");
            ASSERT_TRUE(session.wait_for(pause_at_terminal));
            ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
        }
        std::string failure;
        more = signal_at_step(session, row.stretch, steps, row.signal_number, failure);
        if (failure == "no tracing here") GTEST_SKIP() << "the system refuses to trace the program";
        ASSERT_EQ(failure, "");
        if (!more) break;
        if (row.signal_number == SIGTSTP) {
            ASSERT_TRUE(session.wait_for_stop());
            session.resume_in_background();
            ASSERT_TRUE(session.wait_for_stop());  // the pause waits for the terminal
            session.resume_in_foreground();
            ASSERT_TRUE(session.wait_for_canonical(false));
            ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
            session.type("k");
            ASSERT_TRUE(session.wait_for(selection_prompt_text));
            session.type("Q\n");
            EXPECT_EQ(session.end_status(), exited(0));
        } else {
            const int status = session.end_status();
            ASSERT_NE(status, -1) << "the program did not end";
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), row.signal_number);
        }
        expect_same_modes(session.settings(), fresh_terminal_settings());
    }
    EXPECT_GT(steps, 3) << "too few steps seen: the stretch was not found";
}

INSTANTIATE_TEST_SUITE_P(stretches, signal_in_the_pause,
                         testing::Values(stretch_case{"set_up_interrupted", pause_stretch::set_up, SIGINT},
                                         stretch_case{"set_up_stopped_then_bg_and_fg", pause_stretch::set_up, SIGTSTP},
                                         stretch_case{"teardown_interrupted", pause_stretch::teardown, SIGINT}),
                         case_name{});
#endif

}  // namespace
