// The standard streams in every state a parent can hand them over: each row a
// real process on real descriptors. Streams that would block are waited for
// and lose nothing; a stream that fails ends the program with status 2 and
// one line on standard error; SIGPIPE at its default ends it quietly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "case_name.h"
#include "run_program.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

struct outcome {
    std::optional<std::string> output;  // what arrived, where it can arrive
    std::string errors;
    int status = -1;     // the raw wait status; -1: the program did not end
    bool waited = true;  // where the stream would block: the program slept in poll until it was ready
};

// Five thousand calculations of every screen, given at once: far more than a
// pipe holds while nobody reads it, and (80 KB) more than the input buffer
// takes in one read from a file.
std::string long_session() {
    std::string input;
    for (int i = 0; i < 5000; ++i) input += "1 2\nP 3 4\nT 7 3\n";
    return input + "4\n";
}

const std::string short_session = "12\n4\n";

// Descriptor actions that hand the child the three descriptors as its
// standard input, output and error.
void give_standard_streams(posix_spawn_file_actions_t* actions, int input, int output, int errors) {
    posix_spawn_file_actions_init(actions);
    posix_spawn_file_actions_adddup2(actions, input, 0);
    posix_spawn_file_actions_adddup2(actions, output, 1);
    posix_spawn_file_actions_adddup2(actions, errors, 2);
}

void set_non_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The program sleeps until a descriptor is ready; false when it ended first
// (as a program that gives up does) or never sleeps there (as a program that
// tries again and again, spinning, does).
bool waiting_for_a_descriptor(pid_t child) { return blocked_in(child, waiting_call::poll, 5s); }

// Standard output a pipe left non-blocking; its reader starts only once the
// program has had to wait for it.
outcome non_blocking_output_pipe() {
    const int input_fd = memory_file_holding(long_session());
    const int errors_fd = memory_file_holding("");
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    set_non_blocking(ends[1]);
    posix_spawn_file_actions_t actions;
    give_standard_streams(&actions, input_fd, ends[1], errors_fd);
    child_process child = start_program(&actions);
    close(ends[1]);
    outcome run;
    run.waited = waiting_for_a_descriptor(child.id());
    run.output = read_all(ends[0]);
    run.status = wait_for_end(child);
    run.errors = file_contents(errors_fd);
    close(input_fd);
    close(errors_fd);
    return run;
}

// Standard input a pipe left non-blocking; its writer comes only once the
// program has had to wait for it.
outcome non_blocking_input_pipe() {
    const int output_fd = memory_file_holding("");
    const int errors_fd = memory_file_holding("");
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    set_non_blocking(ends[0]);
    posix_spawn_file_actions_t actions;
    give_standard_streams(&actions, ends[0], output_fd, errors_fd);
    child_process child = start_program(&actions);
    close(ends[0]);
    outcome run;
    run.waited = waiting_for_a_descriptor(child.id());
    static_cast<void>(write(ends[1], short_session.data(), short_session.size()));
    close(ends[1]);
    run.status = wait_for_end(child);
    run.output = file_contents(output_fd);
    run.errors = file_contents(errors_fd);
    close(output_fd);
    close(errors_fd);
    return run;
}

// A person's session at a terminal: a calculation, a key at the pause, Quit.
// Each key is typed only once the program waits for it.
outcome typed_session(const standard_streams& streams) {
    setenv("TERM", "xterm", 1);
    terminal_session session(session_parent::none, streams);
    outcome run;
    // At a terminal left non-blocking, the program waits for it in poll: for
    // a line and, on the same descriptor, for the key at the pause.
    const waiting_call waiting_in = streams.non_blocking ? waiting_call::poll : waiting_call::read;
    run.waited = session.wait_for(selection_prompt_text) && blocked_in(session.program(), waiting_in);
    if (!run.waited) {
        run.status = session.end_status();  // it did not wait for the person
        return run;
    }
    session.type("12\n");
    if (session.wait_for(pause_at_terminal) && blocked_in(session.program(), waiting_in)) {
        session.type("k");
        if (session.wait_for(selection_prompt_text)) session.type("4\n");
    }
    run.status = session.end_status();
    session.more_within(100ms);
    run.output = session.screen();
    return run;
}

outcome at_a_non_blocking_terminal() { return typed_session(non_blocking_terminal()); }

enum class broken { full_device, closed_output, closed_input, reader_gone };

outcome with_broken_stream(broken stream, bool sigpipe_ignored) {
    const int input_fd = memory_file_holding(short_session);
    const int output_fd = memory_file_holding("");
    const int errors_fd = memory_file_holding("");
    // A pipe whose read end is closed before the program starts: it never has
    // a reader, however quick the program is.
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    close(ends[0]);
    posix_spawn_file_actions_t actions;
    give_standard_streams(&actions, input_fd, output_fd, errors_fd);
    if (stream == broken::full_device) posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    if (stream == broken::closed_output) posix_spawn_file_actions_addclose(&actions, 1);
    if (stream == broken::closed_input) posix_spawn_file_actions_addclose(&actions, 0);
    if (stream == broken::reader_gone) posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    child_process child = start_program(&actions, sigpipe_ignored);
    close(ends[1]);
    outcome run;
    run.status = wait_for_end(child);
    if (stream == broken::closed_input) run.output = file_contents(output_fd);
    run.errors = file_contents(errors_fd);
    close(input_fd);
    close(output_fd);
    close(errors_fd);
    return run;
}

// What the same session gives on ordinary streams.
std::string piped_transcript(const std::string& input) { return run_program(input).output; }
std::string long_transcript() { return piped_transcript(long_session()); }
std::string short_transcript() { return piped_transcript(short_session); }
std::string typed_transcript() { return typed_session({}).output.value_or(""); }
std::string menu_only() { return menu; }

struct stream_case {
    std::string name;
    outcome (*run)();
    std::string (*expected_output)();  // nullptr: the output reaches no one
    int status;                        // the raw wait status
    std::string errors;
};

std::ostream& operator<<(std::ostream& out, const stream_case& c) { return out << c.name; }

class standard_streams_handed_over : public testing::TestWithParam<stream_case> {};

TEST_P(standard_streams_handed_over, lose_nothing_or_end_with_status_2_and_say_why) {
    const stream_case& c = GetParam();
    const outcome run = c.run();
    EXPECT_TRUE(run.waited) << "the program did not sleep until the stream was ready";
    ASSERT_NE(run.status, -1) << "the program did not end";
    EXPECT_EQ(run.status, c.status) << (WIFSIGNALED(run.status) ? "ended by signal " : "exit status ")
                                    << (WIFSIGNALED(run.status) ? WTERMSIG(run.status) : WEXITSTATUS(run.status));
    EXPECT_EQ(run.errors, c.errors);
    if (c.expected_output == nullptr) return;
    ASSERT_TRUE(run.output.has_value());
    const std::string expected = c.expected_output();
    EXPECT_EQ(run.output->size(), expected.size());
    EXPECT_TRUE(*run.output == expected) << "the transcript differs";
}

INSTANTIATE_TEST_SUITE_P(
    situations, standard_streams_handed_over,
    testing::Values(stream_case{"non_blocking_output_pipe_with_a_late_reader", non_blocking_output_pipe,
                                long_transcript, exited(0), ""},
                    stream_case{"non_blocking_input_pipe_with_a_late_writer", non_blocking_input_pipe, short_transcript,
                                exited(0), ""},
                    stream_case{"non_blocking_terminal", at_a_non_blocking_terminal, typed_transcript, exited(0), ""},
                    stream_case{"full_device", [] { return with_broken_stream(broken::full_device, false); }, nullptr,
                                exited(2), "quorvane: cannot write to standard output: No space left on device\n"},
                    stream_case{"closed_output", [] { return with_broken_stream(broken::closed_output, false); },
                                nullptr, exited(2), "quorvane: cannot write to standard output: Bad file descriptor\n"},
                    stream_case{"closed_input", [] { return with_broken_stream(broken::closed_input, false); },
                                menu_only, exited(2), "quorvane: cannot read standard input: Bad file descriptor\n"},
                    stream_case{"reader_gone_with_SIGPIPE_ignored",
                                [] { return with_broken_stream(broken::reader_gone, true); }, nullptr, exited(2),
                                "quorvane: cannot write to standard output: Broken pipe\n"},
                    stream_case{"reader_gone_with_SIGPIPE_at_its_default",
                                [] { return with_broken_stream(broken::reader_gone, false); }, nullptr, SIGPIPE, ""}),
    case_name{});

}  // namespace
