// Reading and writing the program's descriptors, and the one place that
// decides what a failed read or write means.
//
// A descriptor that would block (a pipe or terminal left non-blocking by
// whoever shares it) is waited for, never given up on: its flags belong to
// the parent as much as to the program, so they are left as they are. An
// interrupted call is tried again. Any other failure ends the program at once
// with status 2, after putting the terminal back as it was found and writing
// one line on standard error that names the stream and the reason:
//
//     quorvane: cannot write to standard output: No space left on device
//
// Status 2 means exactly this. A write to a pipe without a reader raises
// SIGPIPE as usual; only where the parent ignores that signal does the write
// fail with EPIPE, which is then a failed write like any other.
#pragma once

#include <cstddef>

// The stream a descriptor stands for, as the failure line names it.
enum class stream_name { standard_input, standard_output, terminal };

// Reads what the descriptor gives at once, waiting while it would block.
// Gives the count (0 at the end of input), or -1 when a signal interrupted the
// read or the wait: the caller decides whether to try again.
long read_some(int fd, char* buffer, std::size_t capacity, stream_name stream);

// Writes every byte, waiting while the descriptor would block and going on
// where an interrupted or partial write stopped.
void write_all(int fd, const char* bytes, std::size_t count, stream_name stream);

// Whoever changes the terminal's modes names how to put them back for as long
// as they are changed (nullptr when they are back): a failure restores them
// before the program ends.
void set_terminal_restorer(void (*restore)());

#ifndef _WIN32
// Returns once the terminal is the program's own: in the background of a
// job-control shell (after `quorvane &`, or bg) the program stops here until
// fg, as a write of the terminal's settings would stop it. Whoever reads the
// settings to change and later restore them waits here first: in the
// background they are the shell's own (its line editor's, without echo),
// not those the program will be given. Async-signal-safe.
void wait_for_the_foreground(int terminal);
#endif
