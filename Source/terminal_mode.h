// The terminal's settings while the program has them changed (the pause's key
// mode, the line editor's mode), and putting them back on every way out: at
// the end of the change, on a stop, on a failure (descriptor_io.h), and on
// every signal whose default action ends the program.
//
// One pair: keep_terminal_settings() and terminal_changed() before a change,
// put_terminal_back() after it. Every signal that would end the program (HUP
// INT QUIT TERM ALRM USR1 USR2 VTALRM PROF XCPU XFSZ PIPE IO PWR STKFLT, the
// real-time signals, and the faults SEGV BUS ILL FPE ABRT TRAP SYS) is caught
// from the first change on: the handler puts the settings back at once, with
// no wait for output the terminal holds, then ends the program by the same
// signal with its default action (the same status, a core where the signal
// leaves one). A signal that was ignored when first looked at, or that already
// had a handler, is left as it was.
#pragma once

#include <termios.h>
#include <csignal>

// Waits until the terminal is the program's own (see
// wait_for_the_foreground), then keeps its settings to put back. False when
// they cannot be read. The first call also catches the ending signals.
bool keep_terminal_settings(int terminal);
const termios& kept_terminal_settings();

// The terminal is about to be given these settings, the program's own, until
// put_terminal_back(); a signal that ends the program meanwhile puts back the
// kept ones first.
void terminal_changed(const termios& set);
bool terminal_is_changed();

// True when the terminal still has the settings the program gave it: a stop
// that the program could not catch (kill -STOP), after which a shell put back
// its own, shows as false. Async-signal-safe.
bool terminal_left_as_set();

// Puts the kept settings back at once, if the program has changed them and
// the terminal is in its hands: in the background the settings are the
// shell's, and a change would only stop the program (SIGTTOU). Async-signal-
// safe; a second call does nothing.
void put_terminal_back();

// Catches a stop or continue signal (SIGTSTP, SIGCONT) with the handler,
// which runs with both of them held; the action found is kept in `previous`
// (where given). A signal that is ignored (under a shell without job control)
// stays ignored.
void catch_job_control_signal(int signal_number, void (*handler)(int), struct sigaction* previous);

// Takes the stop signal's default action (the program stops until a
// continue), then catches the signal again with the handler.
void stop_as_by_default(int signal_number, void (*handler)(int));
