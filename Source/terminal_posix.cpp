// Clearing and pausing on a POSIX system.
//
// On a terminal: the terminal's own sequence clears it, and the pause waits
// for one key with line buffering and echo off, restoring the terminal's
// settings on every way out. The key is typed where the answers are: at
// standard input when that is a terminal, else at the controlling terminal
// (the input a pipe or a file). Where neither can be waited at (a pipe into a
// program with no controlling terminal, as under setsid or a supervisor), the
// pause line is written without waiting and nothing is cleared: a line end
// parts the screens, so that no result is wiped before anyone could read it.
// Elsewhere (a file or a pipe) a form feed marks the clearing and the pause
// prompt is written without waiting.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "console_stream.h"
#include "descriptor_io.h"
#include "key_press.h"
#include "quorvane.h"
#include "screen_texts.h"
#include "terminal_database.h"
#include "terminal_mode.h"

namespace {

// How long the bytes of one key may trail its first byte.
constexpr std::chrono::milliseconds key_gap{50};

// The pause line at a terminal, the cursor a blank behind it.
void write_pause_prompt() {
    output_bytes(pause_line);
    output_bytes(" ");
}

// The terminal the pause takes its key at: standard input when that is a
// terminal, else the controlling terminal, opened for the pause alone. -1
// when there is none.
int open_key_terminal() {
    if (isatty(input_descriptor()) != 0) return input_descriptor();
    return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void close_key_terminal(int fd) {
    if (fd >= 0 && fd != input_descriptor()) close(fd);
}

// Whether a pause on this terminal can wait for a key: asked once, at the
// first clear or pause.
int key_terminal_found = -1;

bool key_terminal_exists() {
    if (key_terminal_found < 0) {
        const int terminal = open_key_terminal();
        key_terminal_found = terminal >= 0 ? 1 : 0;
        close_key_terminal(terminal);
    }
    return key_terminal_found == 1;
}

int tty_fd = -1;

// Key mode is on from enter_key_mode() to put_terminal_back(), and a signal
// that ends the program meanwhile puts the settings back first
// (terminal_mode.h). A stop (Ctrl+Z) and a continue are held while key mode
// is set up and torn down, and their handlers installed and given back: one
// that comes then is taken once it is done, as it would have been without the
// pause (a stop then finds the terminal as it was found).
// A stop at the pause or a continue that found a shell's settings on the
// terminal: the pause line is drawn again.
volatile sig_atomic_t continued = 0;

// The terminal in the background (after `quorvane &`) stops the program at
// the change (SIGTTOU) until fg, then the change is made.
void enter_key_mode() {
    termios raw = kept_terminal_settings();
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    terminal_changed(raw);
    while (tcsetattr(tty_fd, TCSANOW, &raw) != 0 && errno == EINTR) {
    }
}

struct sigaction previous_stop_action;
struct sigaction previous_continue_action;

void block_job_control_signals(sigset_t* previous) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTSTP);
    sigaddset(&signals, SIGCONT);
    sigprocmask(SIG_BLOCK, &signals, previous);
}

// Ctrl+Z: suspend with the terminal restored; after fg the wait goes on, from
// the settings the terminal has then (a `stty` typed meanwhile stays). After
// bg the program waits here for fg, and a signal that ends it (kill %1) ends
// it there, the terminal left as the shell has it.
void on_stop_signal(int signal_number) {
    const int saved_errno = errno;
    const bool in_key_mode = terminal_is_changed();
    put_terminal_back();
    stop_as_by_default(signal_number, on_stop_signal);
    if (in_key_mode && keep_terminal_settings(tty_fd)) {
        enter_key_mode();
        continued = 1;
    }
    errno = saved_errno;
}

// A continue after a stop that cannot be caught (kill -STOP), after which a
// shell may have put back its own settings: key mode again, from the settings
// fg gives. A continue that finds key mode as it was (kill -CONT with no stop
// before it) changes nothing and draws nothing.
void on_continue_signal(int /*signal_number*/) {
    const int saved_errno = errno;
    if (terminal_is_changed() && !terminal_left_as_set() && keep_terminal_settings(tty_fd)) {
        enter_key_mode();
        continued = 1;
    }
    errno = saved_errno;
}

// A signal in the gap (a resize of the window, above all) does not end the
// key early: the wait goes on for the rest of the time.
bool byte_within(std::chrono::milliseconds gap) {
    const auto end = std::chrono::steady_clock::now() + gap;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready = {tty_fd, POLLIN, 0};
        const int got = poll(&ready, 1, static_cast<int>(std::max(left.count(), std::chrono::milliseconds::rep{0})));
        if (got >= 0) return got > 0 && (ready.revents & POLLIN) != 0;
        if (errno != EINTR) return false;
    }
}

// Reads one byte; false on hang-up. Interrupted reads go on; a failed read
// ends the program. After a stop and fg the shell has written on the screen:
// the pause line is drawn again where the shell left the cursor, as the line
// editor draws its line.
bool read_key_byte(unsigned char* byte) {
    for (;;) {
        const long got = read_some(tty_fd, reinterpret_cast<char*>(byte), 1, stream_name::terminal);
        if (got >= 0) return got == 1;
        if (continued != 0) {
            continued = 0;
            write_pause_prompt();
            flush_output();
        }
    }
}

void take_one_key() {
    unsigned char key[16];
    std::size_t count = 0;
    if (!read_key_byte(&key[count++])) return;
    while (count < sizeof key && !key_complete(key, count) && byte_within(key_gap) && read_key_byte(&key[count])) {
        ++count;
    }
}

// Shows the pause prompt and waits for one key. The terminal is in key mode
// before the prompt appears, so a key pressed at once is not echoed.
void show_prompt_and_wait_for_key() {
    tty_fd = open_key_terminal();
    sigset_t open_signals;
    block_job_control_signals(&open_signals);
    const bool key_mode = tty_fd >= 0 && keep_terminal_settings(tty_fd);
    if (key_mode) {
        catch_job_control_signal(SIGTSTP, on_stop_signal, &previous_stop_action);
        catch_job_control_signal(SIGCONT, on_continue_signal, &previous_continue_action);
        enter_key_mode();
    }
    sigprocmask(SIG_SETMASK, &open_signals, nullptr);
    continued = 0;
    write_pause_prompt();
    flush_output();
    if (key_mode) {
        take_one_key();
        block_job_control_signals(&open_signals);
        put_terminal_back();
        sigaction(SIGCONT, &previous_continue_action, nullptr);
        sigaction(SIGTSTP, &previous_stop_action, nullptr);
        sigprocmask(SIG_SETMASK, &open_signals, nullptr);
    }
    close_key_terminal(tty_fd);
    tty_fd = -1;
}

// The clearing sequence of the terminal named by TERM: clear the screen
// ("cl"), then the scroll-back where the terminal can ("E3"); on xterm and its
// kin ESC [H ESC [2J ESC [3J. A terminal that cannot clear (TERM=dumb, unset
// or unknown to the database) gets a line end, so that each screen starts on
// a line of its own.
char clear_sequence[128];
std::size_t clear_length = 0;
bool clear_looked_up = false;
// A constant list: clear_screen runs twice for every calculation, and a list
// made at each call would cost every call a guard of its stack.
constexpr const char* clear_capabilities[] = {"cl", "E3"};

void look_up_clear() {
    clear_looked_up = true;
    clear_length = terminal_strings(clear_capabilities, clear_sequence).value_or(0);
    if (clear_length == 0) {
        clear_sequence[0] = '\n';
        clear_length = 1;
    }
}

}  // namespace

void clear_screen() {
    // The sequence travels in the same buffer as the text around it, so it
    // needs no flush of its own.
    if (!output_is_terminal()) {
        output_bytes("\f");
        return;
    }
    if (!key_terminal_exists()) {
        output_bytes("\n");
        return;
    }
    if (!clear_looked_up) look_up_clear();
    output_bytes(std::string_view(clear_sequence, clear_length));
}

void pause_and_clear() {
    if (output_is_terminal() && key_terminal_exists()) {
        show_prompt_and_wait_for_key();
        output_bytes("\n");
    } else {
        output_bytes(pause_line);
        output_bytes("\n");
    }
    clear_screen();
}
