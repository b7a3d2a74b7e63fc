// Clearing and pausing on a POSIX system.
//
// On a terminal: the terminal's own sequence clears it, and the pause waits
// for one key at the controlling terminal with line buffering and echo off,
// restoring the terminal's settings on every way out. Elsewhere (a file or a
// pipe) a form feed marks the clearing and the pause prompt is written without
// waiting.
#include <fcntl.h>
#include <poll.h>
#include <termcap.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "console_stream.h"
#include "descriptor_io.h"
#include "key_press.h"
#include "quorvane.h"
#include "screen_texts.h"

namespace {

// How long the bytes of one key may trail its first byte.
constexpr int key_gap_ms = 50;

int tty_fd = -1;
termios saved_settings;

void restore_terminal() { tcsetattr(tty_fd, TCSANOW, &saved_settings); }

// Key mode stays on until restore_terminal(); a failed read or write on the
// way restores it too.
void enter_key_mode() {
    termios raw = saved_settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty_fd, TCSANOW, &raw);
}

const int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction previous_actions[4];
struct sigaction previous_stop_action;
struct sigaction previous_continue_action;

void raise_now(int signal_number) {
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    static_cast<void>(signal(signal_number, SIG_DFL));
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    static_cast<void>(raise(signal_number));
}

// The signal ends the program as it would have, with the terminal restored.
void on_ending_signal(int signal_number) {
    restore_terminal();
    raise_now(signal_number);
}

void on_stop_signal(int signal_number);

// A signal that is ignored (under nohup, or in a background job) stays ignored.
void install(int signal_number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction current = {};
    sigaction(signal_number, nullptr, &current);
    if (previous != nullptr) *previous = current;
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGCONT);  // after Ctrl+Z: first the stop handler, then the continue
    sigaction(signal_number, &action, nullptr);
}

// Ctrl+Z: suspend with the terminal restored; after fg the wait goes on, from
// the settings the terminal has then (a `stty` typed meanwhile stays).
void on_stop_signal(int signal_number) {
    const int saved_errno = errno;
    restore_terminal();
    raise_now(signal_number);
    install(SIGTSTP, on_stop_signal, nullptr);
    tcgetattr(tty_fd, &saved_settings);
    enter_key_mode();
    errno = saved_errno;
}

// Any continue, also after a stop that cannot be caught (kill -STOP), after
// which a shell may have put back its own settings: key mode again.
void on_continue_signal(int /*signal_number*/) {
    const int saved_errno = errno;
    enter_key_mode();
    errno = saved_errno;
}

bool byte_within(int timeout_ms) {
    pollfd ready = {tty_fd, POLLIN, 0};
    return poll(&ready, 1, timeout_ms) > 0 && (ready.revents & POLLIN) != 0;
}

// Reads one byte; false on hang-up. Interrupted reads go on; a failed read
// ends the program.
bool read_key_byte(unsigned char* byte) {
    for (;;) {
        const long got = read_some(tty_fd, reinterpret_cast<char*>(byte), 1, stream_name::terminal);
        if (got >= 0) return got == 1;
    }
}

void take_one_key() {
    unsigned char key[16];
    std::size_t count = 0;
    if (!read_key_byte(&key[count++])) return;
    while (count < sizeof key && !key_complete(key, count) && byte_within(key_gap_ms) && read_key_byte(&key[count])) {
        ++count;
    }
}

// Shows the pause prompt and waits for one key. The terminal is in key mode
// before the prompt appears, so a key pressed at once is not echoed.
void show_prompt_and_wait_for_key() {
    tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    const bool key_mode = tty_fd >= 0 && tcgetattr(tty_fd, &saved_settings) == 0;
    if (key_mode) {
        for (std::size_t i = 0; i < 4; ++i) install(ending_signals[i], on_ending_signal, &previous_actions[i]);
        install(SIGTSTP, on_stop_signal, &previous_stop_action);
        install(SIGCONT, on_continue_signal, &previous_continue_action);
        set_terminal_restorer(restore_terminal);
        enter_key_mode();
    }
    output_bytes(pause_line);
    output_bytes(" ");
    flush_output();
    if (key_mode) {
        take_one_key();
        sigaction(SIGCONT, &previous_continue_action, nullptr);  // first: it would take up key mode again
        restore_terminal();
        set_terminal_restorer(nullptr);
        sigaction(SIGTSTP, &previous_stop_action, nullptr);
        for (std::size_t i = 0; i < 4; ++i) sigaction(ending_signals[i], &previous_actions[i], nullptr);
    }
    if (tty_fd >= 0) close(tty_fd);
    tty_fd = -1;
}

// The clearing sequence of the terminal named by TERM, from the terminal
// database: clear the screen ("cl"), then the scroll-back where the terminal
// can ("E3"); on xterm and its kin ESC [H ESC [2J ESC [3J. Delays for old
// hardware terminals ("$<50>") are left out: no emulator needs them, and they
// would be written as padding bytes. A terminal that cannot clear (TERM=dumb,
// unset or unknown to the database) gets a line end, so that each screen
// starts on a line of its own.
char clear_sequence[128];
std::size_t clear_length = 0;
bool clear_looked_up = false;

void append_without_delays(std::string_view capability) {
    while (!capability.empty()) {
        if (capability.starts_with("$<") && capability.find('>') != std::string_view::npos) {
            capability.remove_prefix(capability.find('>') + 1);
            continue;
        }
        if (clear_length < sizeof clear_sequence) clear_sequence[clear_length++] = capability.front();
        capability.remove_prefix(1);
    }
}

void look_up_clear() {
    clear_looked_up = true;
    const char* name = std::getenv("TERM");
    if (name != nullptr && *name != '\0' && tgetent(nullptr, name) == 1) {
        const char* screen = tgetstr("cl", nullptr);
        const char* scroll_back = tgetstr("E3", nullptr);
        if (screen != nullptr) append_without_delays(screen);
        if (screen != nullptr && scroll_back != nullptr) append_without_delays(scroll_back);
    }
    if (clear_length == 0 || clear_length == sizeof clear_sequence) {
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
    if (!clear_looked_up) look_up_clear();
    output_bytes(std::string_view(clear_sequence, clear_length));
}

void pause_and_clear() {
    if (output_is_terminal()) {
        show_prompt_and_wait_for_key();
        output_bytes("\n");
    } else {
        output_bytes(pause_line);
        output_bytes("\n");
    }
    clear_screen();
}
