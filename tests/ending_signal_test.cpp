// Every signal whose default action ends the program, sent in each state the
// program can be in at a terminal: it ends the program at once, by that same
// signal, with the terminal's settings as they were before the program
// started.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "run_program.h"
#include "terminal_screen.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

// Where the program is when the signal comes.
enum class signal_place {
    pause,          // waiting for the key, in key mode
    menu,           // the line editor at the menu prompt
    number_prompt,  // the line editor at the radius prompt, a number half typed
    // the line editor's echo of a key held up by the terminal, whose output
    // the person stopped with Ctrl+S
    held_output,
};

const char* name_of(signal_place where) {
    switch (where) {
    case signal_place::pause:
        return "at_the_pause";
    case signal_place::menu:
        return "at_the_menu";
    case signal_place::number_prompt:
        return "at_a_number_prompt";
    case signal_place::held_output:
        return "while_output_is_held";
    }
    return "somewhere";
}

struct ending_row {
    signal_place where;
    int signal_number;
};

std::string row_name(const testing::TestParamInfo<ending_row>& info) {
    const int number = info.param.signal_number;
    std::string signal = sigabbrev_np(number) != nullptr ? sigabbrev_np(number) : "";
    if (number >= SIGRTMIN && number <= SIGRTMAX) signal = "RTMIN_" + std::to_string(number - SIGRTMIN);
    return std::string(name_of(info.param.where)) + "_" + signal;
}

// Brings the session to the signal_place, the program asleep where the signal is to
// reach it.
testing::AssertionResult go_to(terminal_session& session, signal_place where) {
    if (!session.wait_for(selection_prompt_text)) return testing::AssertionFailure() << "no menu";
    switch (where) {
    case signal_place::pause:
        session.type("x\n");
        if (!session.wait_for(pause_at_terminal)) return testing::AssertionFailure() << "no pause";
        break;
    case signal_place::menu:
        break;
    case signal_place::number_prompt:
        session.type("1\n");
        if (!session.wait_for(radius_prompt)) return testing::AssertionFailure() << "no radius prompt";
        session.type("3");
        if (!session.wait_for("3")) return testing::AssertionFailure() << "the 3 was not echoed";
        break;
    case signal_place::held_output:
        if (!session.wait_for_canonical(false)) return testing::AssertionFailure() << "no line editor";
        session.type("\x13");  // Ctrl+S
        session.type("1");     // its echo waits
        return blocked_in(session.program(), waiting_call::write);
    }
    if (!session.wait_for_canonical(false)) {
        return testing::AssertionFailure() << "the terminal is not in the program's mode";
    }
    return blocked_in(session.program(), waiting_call::read);
}

class ending_signal : public testing::TestWithParam<ending_row> {
protected:
    void SetUp() override {
        setenv("TERM", "xterm", 1);
        const rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);  // the faults would leave core files
#ifdef __SANITIZE_ADDRESS__
        // The address sanitizer catches the faults itself (a report and exit
        // status 1), and the program leaves a handler it finds in place: for
        // the program started here the faults are left to the program.
        const char* const found = std::getenv("ASAN_OPTIONS");
        saved_options_ = found != nullptr ? std::optional<std::string>(found) : std::nullopt;
        const std::string options = saved_options_.value_or("") + ":handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
    }
#ifdef __SANITIZE_ADDRESS__
    void TearDown() override {
        if (saved_options_) {
            setenv("ASAN_OPTIONS", saved_options_->c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }

private:
    std::optional<std::string> saved_options_;
#endif
};

TEST_P(ending_signal, ends_the_program_by_it_with_the_settings_restored) {
    const ending_row& row = GetParam();
    terminal_session session;
    ASSERT_TRUE(go_to(session, row.where));
    kill(session.program(), row.signal_number);
    const int status = session.end_status(5s);
    ASSERT_NE(status, -1) << "the program did not end within 5 s; "
                          << blocked_in(session.program(), waiting_call::write, 10ms).message();
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), row.signal_number) << "ended by another signal";
    expect_same_modes(session.settings(), fresh_terminal_settings());
}

// Every signal whose default action ends the program, the real-time ones by
// their first and last.
std::vector<int> every_ending_signal() {
    return {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2,  SIGVTALRM,
            SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX,
            SIGSEGV, SIGBUS,  SIGILL,  SIGFPE,  SIGABRT, SIGTRAP, SIGSYS};
}

// Each of them at the pause and in the line editor; a few of each kind (the
// ones a person sends, a timer's, a real-time one, a fault) at the menu and
// while output is held.
//
// Under user-mode emulation (the cross builds, and a root of another
// processor) the emulator, not the system, hands the program its signals: it
// keeps the highest real-time signals for itself and takes a fault sent while
// the program waits in a write for one of its own. Those rows are left out
// everywhere, and every real-time row in the cross builds.
bool deliverable(signal_place where, int signal_number) {
    if (signal_number == SIGRTMAX) return false;
    const bool fault = signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGILL ||
                       signal_number == SIGFPE || signal_number == SIGTRAP || signal_number == SIGSYS;
    if (where == signal_place::held_output && fault) return false;
#ifdef QUORVANE_TESTS_UNDER_EMULATION
    if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) return false;
#endif
    return true;
}

std::vector<ending_row> ending_rows() {
    std::vector<ending_row> rows;
    const auto add = [&rows](signal_place where, int signal_number) {
        if (deliverable(where, signal_number)) rows.push_back({where, signal_number});
    };
    for (const signal_place where : {signal_place::pause, signal_place::number_prompt}) {
        for (const int signal_number : every_ending_signal()) add(where, signal_number);
    }
    for (const signal_place where : {signal_place::menu, signal_place::held_output}) {
        for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGRTMIN + 1, SIGSEGV}) {
            add(where, signal_number);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(table, ending_signal, testing::ValuesIn(ending_rows()), row_name);

// Output into a pipe whose reader does not read: the program waits in its
// write, the terminal untouched, and the signal ends it there at once.
class signal_while_a_pipe_is_full : public testing::TestWithParam<int> {};

TEST_P(signal_while_a_pipe_is_full, ends_the_program_by_it) {
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    int output[2] = {-1, -1};
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    std::string input;
    for (int selection = 0; selection < 3000; ++selection) input += "x\n";  // far more than a pipe holds
    const int answers = memory_file_holding(input + "4\n");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answers, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    child_process program = start_program(&actions);
    close(answers);
    close(output[1]);
    ASSERT_TRUE(blocked_in(program.id(), waiting_call::write));
    kill(program.id(), GetParam());
    const int status = wait_for_end(program);
    close(output[0]);
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), GetParam());
}

INSTANTIATE_TEST_SUITE_P(signals, signal_while_a_pipe_is_full, testing::Values(SIGTERM, SIGINT, SIGUSR1, SIGALRM),
                         [](const testing::TestParamInfo<int>& row) { return std::string(sigabbrev_np(row.param)); });

// A signal ignored when the program starts (as under nohup, or `trap '' USR1`)
// stays ignored: it ends nothing, and the pause goes on to its key.
TEST(ignored_signal, stays_ignored_at_the_pause_and_in_the_line_editor) {
    setenv("TERM", "xterm", 1);
    struct sigaction found = {};
    sigaction(SIGUSR1, nullptr, &found);
    signal(SIGUSR1, SIG_IGN);  // the program inherits it
    terminal_session session;
    sigaction(SIGUSR1, &found, nullptr);
    ASSERT_TRUE(go_to(session, signal_place::pause));
    kill(session.program(), SIGUSR1);
    session.type("k");
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    kill(session.program(), SIGUSR1);
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
