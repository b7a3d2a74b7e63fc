// The two byte streams under the console primitives: standard input and
// standard output with buffers of the program's own.
#pragma once

#include <string_view>

// Point the console at other file descriptors and empty the buffers.
// The program keeps 0 and 1; tests hand it pipes, files and terminals.
void attach_input(int fd);
void attach_output(int fd);
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): input before output, as everywhere
inline void console_attach(int input_fd, int output_fd) {
    attach_input(input_fd);
    attach_output(output_fd);
}

// Output. Bytes wait in the buffer until flush_output() or a full buffer.
void output_bytes(std::string_view bytes);
void flush_output();
bool output_is_terminal();

// Input. peek_input_byte() gives the next byte (0 to 255) without taking it,
// or -1 at the end of input; it waits for a line when the buffer is empty.
int peek_input_byte();
void take_input_byte();
// Gives back the byte taken last; only one byte, right after it was taken.
void put_back_input_byte();
// Takes white space: the bytes 0x09 to 0x0D and the blank.
void skip_white_space();
// Takes the rest of the current line, its line feed included.
void discard_input_line();
// Marks that a read found the end of input before its item.
void note_input_exhausted();
// True once a read has found the end of input before its item.
bool input_exhausted();
