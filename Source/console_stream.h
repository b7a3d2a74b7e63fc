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
//
// The buffer is written out only when someone can be waiting for it: just
// before the program blocks on input (its input buffer is empty), before the
// pause waits for a key at the terminal, when the buffer is full, and when the
// program ends. Line ends do not flush. This is safe because a reader can only
// be waiting for output while the program is itself waiting or gone: as long
// as bytes are already at hand in the input buffer, the program goes on
// working and reaches one of those points without waiting for anyone. So every
// prompt and every line is out before the program waits, pauses or ends, and
// the bytes and their order are the same as with a write at every line end;
// a script that hands over its whole input at once just gets its transcript
// in far fewer writes. Clearing the screen is bytes in the same buffer, so
// nothing written before a clear can land after it.
void output_bytes(std::string_view bytes);
void flush_output();
bool output_is_terminal();
int output_descriptor();
int input_descriptor();
// For the line editor, which draws the prompt itself: takes the bytes after the
// last line end out of the buffer and gives them NUL-terminated (valid until
// the next call); everything before them is written out.
const char* take_prompt();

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
// After a selection byte that begins a character of several bytes (UTF-8),
// takes the bytes that continue it, so that the character is one selection;
// after any other byte, nothing.
void take_rest_of_character(char first);
// Marks that a read found the end of input before its item.
void note_input_exhausted();
// True once a read has found the end of input before its item.
bool input_exhausted();
