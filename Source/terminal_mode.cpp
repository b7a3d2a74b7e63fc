// The terminal's settings while the program has them changed (see
// terminal_mode.h).
#include "terminal_mode.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "descriptor_io.h"

namespace {

int changed_terminal = -1;
termios kept;
termios set_now;
// Set before the terminal is changed and cleared after it is put back, so
// that a signal anywhere in between puts the kept settings back (once more
// does no harm).
volatile sig_atomic_t changed = 0;

// Every signal whose default action ends the program, by the C library's
// names; those of one system alone where it has them.
const int ending_signals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef SIGIO
                              SIGIO,
#endif
#ifdef SIGPWR
                              SIGPWR,
#endif
#ifdef SIGSTKFLT
                              SIGSTKFLT,
#endif
                              SIGSEGV,   SIGBUS,  SIGILL,  SIGFPE,  SIGABRT, SIGTRAP, SIGSYS};

void act_by_default(int signal_number) {
    static_cast<void>(signal(signal_number, SIG_DFL));
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    static_cast<void>(raise(signal_number));
}

// The terminal first, then the end the signal would have brought without the
// handler: its status, and its core where it leaves one. Every signal waits
// meanwhile, so that nothing comes between.
void on_ending_signal(int signal_number) {
    put_terminal_back();
    act_by_default(signal_number);
}

void catch_ending_signal(int signal_number) {
    struct sigaction found = {};
    if (sigaction(signal_number, nullptr, &found) != 0 || found.sa_handler != SIG_DFL) return;
    struct sigaction action = {};
    action.sa_handler = on_ending_signal;
    sigfillset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Once, before the terminal is first changed: the signals stay caught from
// then on, and do nothing but end the program while the terminal is not
// changed.
void catch_ending_signals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    for (const int signal_number : ending_signals) catch_ending_signal(signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) catch_ending_signal(signal_number);
    // A failed read or write puts the terminal back before the program ends.
    set_terminal_restorer(put_terminal_back);
}

bool same_modes(const termios& now, const termios& set) {
    return now.c_iflag == set.c_iflag && now.c_oflag == set.c_oflag && now.c_lflag == set.c_lflag &&
           now.c_cc[VMIN] == set.c_cc[VMIN] && now.c_cc[VTIME] == set.c_cc[VTIME];
}

// In the foreground of its terminal, or the terminal is no controlling
// terminal of the program's (then no one else's settings are on it).
bool terminal_is_the_programs(int terminal) {
    const pid_t foreground = tcgetpgrp(terminal);
    return foreground == -1 || foreground == getpgrp();
}

}  // namespace

bool keep_terminal_settings(int terminal) {
    catch_ending_signals();
    wait_for_the_foreground(terminal);
    if (tcgetattr(terminal, &kept) != 0) return false;
    changed_terminal = terminal;
    return true;
}

const termios& kept_terminal_settings() { return kept; }

void terminal_changed(const termios& set) {
    set_now = set;
    // The settings are whole before a handler can look at them.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    changed = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool terminal_is_changed() { return changed != 0; }

bool terminal_left_as_set() {
    termios now;
    return tcgetattr(changed_terminal, &now) == 0 && same_modes(now, set_now);
}

void put_terminal_back() {
    if (changed == 0) return;
    if (terminal_is_the_programs(changed_terminal)) tcsetattr(changed_terminal, TCSANOW, &kept);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    changed = 0;
}

void catch_job_control_signal(int signal_number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction found = {};
    sigaction(signal_number, nullptr, &found);
    if (previous != nullptr) *previous = found;
    if (found.sa_handler == SIG_IGN) return;
    struct sigaction action = {};
    action.sa_handler = handler;
    // After Ctrl+Z: first the stop handler, then the continue's. An ending
    // signal is not held: it ends a stopped program as soon as it goes on.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    sigaction(signal_number, &action, nullptr);
}

void stop_as_by_default(int signal_number, void (*handler)(int)) {
    act_by_default(signal_number);  // a stop: back here after the continue
    catch_job_control_signal(signal_number, handler, nullptr);
}
