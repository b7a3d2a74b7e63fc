// Lines typed at a terminal, read with editing and the history of this run.
//
// When standard input and standard output are both terminals, every line goes
// through GNU Readline: the keys move, delete and recall as in other console
// programs, and the person's ~/.inputrc applies (application name quorvane).
// Off a terminal the console reads its input as it comes, and on Windows the
// console edits its lines itself: there is no line editor there.
#pragma once

#include <cstddef>

#ifdef _WIN32
inline bool line_editor_wanted(int /*input_fd*/, int /*output_fd*/) { return false; }
inline std::size_t read_edited_line(char* /*buffer*/, std::size_t /*capacity*/) { return 0; }
#else
// True when both descriptors are terminals; the editor then reads from the
// first and draws on the second.
bool line_editor_wanted(int input_fd, int output_fd);
// Puts the next line and its line feed into the buffer and gives their length,
// or 0 at the end of input (Ctrl+D on an empty line). The prompt is what
// stands after the last line end in the output buffer (see take_prompt()). A
// line longer than the buffer is handed over in pieces: the next calls give
// the rest of it before another line is read.
std::size_t read_edited_line(char* buffer, std::size_t capacity);
#endif
