// The built program in a pseudo-terminal, driven as a person at the keyboard
// would: keys typed, the screen read, the terminal's settings looked at.
//
// Started directly, the program leads the terminal's session, and a session
// leader's process group is orphaned, so the kernel discards the stop signals
// (Ctrl+Z) that reach it. Started under a shell, a small job-control parent
// leads the session instead, as a login shell would: it runs the program in a
// process group of its own in the foreground, takes the terminal back when the
// program stops, and on request brings it to the foreground again ("fg"). One
// shell leaves the terminal's settings as the stopped program left them; the
// other puts back its own, as bash does, so that the program finds those
// after fg.
//
// Standard input or standard output can be a file instead of the terminal,
// as after `quorvane <file` or `quorvane >file` typed at it; the terminal is
// still the program's controlling terminal. The terminal can also be handed
// over non-blocking.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "child_process.h"

enum class session_parent {
    none,
    job_control_shell,
    shell_putting_back_its_settings,
    // A shell whose line editor has the terminal key by key without echo
    // while the shell holds it (after a stop, and while a job runs in the
    // background), as bash's does: the settings a program finds there are
    // not the ones it is given at fg. Also with the program started in the
    // background (`quorvane &`), where it stops when it first takes the
    // terminal.
    line_editing_shell,
    line_editing_shell_starting_it_in_the_background,
};

// Standard error: the terminal, a file (`quorvane 2>file`, see errors_file()),
// or a pipe whose reader has gone (`quorvane 2> >(exec true)`).
enum class errors_go_to { terminal, file, gone_reader };

struct standard_streams {
    std::optional<std::string> input_file;  // standard input: a file holding this text
    bool output_to_file = false;            // standard output: a file (see output_file())
    bool non_blocking = false;              // the terminal's file description left non-blocking
    errors_go_to errors = errors_go_to::terminal;
    // The terminal is no controlling terminal of the program's, as after
    // `setsid quorvane` or under a process supervisor: /dev/tty cannot be
    // opened, and no key at the terminal sends a signal.
    bool no_controlling_terminal = false;
};
inline standard_streams input_from_file(const std::string& text) { return {text, false}; }
inline standard_streams output_to_file() { return {std::nullopt, true}; }
// As a program that failed before can leave the terminal it shares.
inline standard_streams non_blocking_terminal() { return {std::nullopt, false, true}; }

// A row of the tables of signals that end the program: the key that sends it
// at the terminal, or none where the signal is sent by kill, as a system would.
struct ending_signal_case {
    std::string name;
    std::string key;
    int signal_number;
};

inline std::ostream& operator<<(std::ostream& out, const ending_signal_case& c) { return out << c.name; }

// The C library calls that the program sleeps in while it waits: for a key or
// a line (read), for a reader to take its output (write), for a descriptor that
// would block to become ready (poll).
enum class waiting_call { read, write, poll };

// True once the process sleeps inside that call, within the time: a key typed
// or a signal sent then reaches it there and nowhere else. False when it ends
// or the time is up first; the failure says which, and where it was seen last.
//
// The kernel shows the number of the system call a process sleeps in, but the
// numbers differ between processors (64-bit ARM has no poll: the C library
// calls ppoll), and under user-mode emulation they are the emulator's, of the
// machine it runs on. So the number is learnt by example, once for each call:
// a small child of the test sleeps in the same C library call and the kernel
// is asked what it shows for that child.
testing::AssertionResult blocked_in(pid_t process, waiting_call call,
                                    std::chrono::milliseconds limit = std::chrono::seconds(10));

// Tells when a process has settled into waiting for input: asleep in read or
// poll, and not woken once for a quarter of a second, counted from when it was
// first seen so and from the last key typed to it. Output that has not come by
// then never comes on its own, so a wait for a text can fail at once instead
// of at its time limit. A signal wakes a sleeping process as it is sent, so one
// sent by the test is seen without being told; a key typed reaches the program
// a little later, through the terminal's own queue, hence `last_typed`.
class input_wait_watch {
public:
    explicit input_wait_watch(pid_t process) : process_(process) {}
    enum class outcome { busy, waiting, ended };
    // Looks again: waiting once the process has settled, ended once it is gone.
    outcome look(std::chrono::steady_clock::time_point last_typed);
    // The process wrote something: whatever was seen of it is old.
    void forget() { seen_ = false; }

private:
    pid_t process_;
    bool seen_ = false;
    long call_ = -1;
    long wakings_ = -1;
    std::chrono::steady_clock::time_point since_;
};

// Waits until the terminal whose master side is given has the wanted line
// mode: canonical (true) or key by key (false). False when the time is up.
testing::AssertionResult wait_for_canonical(int master, bool canonical,
                                            std::chrono::milliseconds limit = std::chrono::seconds(5));

class terminal_session {
public:
    explicit terminal_session(session_parent parent = session_parent::none, const standard_streams& streams = {});
    ~terminal_session();
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    void type(const std::string& keys);
    // Types many keys while taking in what the program writes meanwhile, so
    // that neither side of the terminal fills up and blocks the other.
    void type_reading_along(const std::string& keys);
    // Reads the screen until the text has appeared after the last text waited
    // for (true), or the program waits for input without it (input_wait_watch),
    // or the time is up: the failure then shows the text waited for beside
    // what the screen showed after the last one.
    testing::AssertionResult wait_for(const std::string& text,
                                      std::chrono::milliseconds limit = std::chrono::seconds(5));
    // What has appeared since the last text waited for, once it holds the
    // text, or the program waits for input without it, or the time is up; it
    // does not count as waited for.
    std::string more_until(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // What has appeared since the last text waited for, within the time.
    std::string more_within(std::chrono::milliseconds limit);
    // Everything read from the terminal so far.
    const std::string& screen() const { return screen_; }
    // The program's process id (for /proc/<pid>/...).
    pid_t program() const { return program_; }
    // Everything the program has written to the file of its standard output.
    std::string output_file() const;
    // Everything the program has written to the file of its standard error.
    std::string errors_file() const;
    bool running();
    // Waits for the program's end; gives the raw wait status, or -1 when it
    // has not ended within the time (it is killed with the session).
    int end_status(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // The terminal's settings now, read at the master side.
    termios settings() const;
    // Waits until the terminal has the wanted line mode: canonical (true) or
    // key by key (false). False when the time is up first.
    testing::AssertionResult wait_for_canonical(bool canonical,
                                                std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

    // Under a shell only. Waits until the program has stopped (true), and
    // the shell has taken the terminal back; the settings are then those the
    // program left, or the shell's own. False when it ended or the time is up.
    testing::AssertionResult wait_for_stop(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // The shell's "fg": the program's group in the foreground again, SIGCONT.
    void resume_in_foreground();
    // The shell's "bg": SIGCONT, the terminal left to the shell.
    void resume_in_background();
    // Changes the terminal's settings from the master side, as `stty` typed at
    // the shell while the program is stopped would.
    void change_settings(const termios& wanted) const;
    // Gives the terminal a new size, as a person resizing the window does:
    // the program's process group gets SIGWINCH.
    void resize(unsigned short rows, unsigned short columns) const;

private:
    bool read_some(int timeout_ms);
    // Reads until the text is on the screen after seen_ (its position), the
    // program waits for input without it or has ended, or the time is up
    // (npos); `seen` then says which.
    std::size_t read_until(const std::string& text, std::chrono::milliseconds limit, input_wait_watch::outcome& seen);
    // The next wait status that the shell reports, or -1 when none comes in time.
    int next_report(std::chrono::milliseconds limit);

    int master_ = -1;
    child_process child_;  // the process forkpty made: the program, or the shell
    pid_t program_ = -1;   // the program itself
    int reports_ = -1;     // from the shell: the program's id, then wait statuses
    int requests_ = -1;    // to the shell: one byte for each "fg" or "bg"
    int output_file_ = -1;
    int errors_file_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string screen_;
    std::size_t seen_ = 0;
    std::chrono::steady_clock::time_point last_typed_;
};
