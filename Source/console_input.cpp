// Reading from the console: the input buffer and the two reading primitives.
#include <unistd.h>

#include <cstddef>

#include "console_stream.h"
#include "descriptor_io.h"
#include "key_press.h"
#include "line_editor.h"
#include "number_reading.h"
#include "quorvane.h"

namespace {

constexpr std::size_t input_capacity = 1 << 16;
// input_buffer[0] keeps the byte taken last across a refill, so that it can be
// given back; the bytes read start at input_buffer[1].
char input_buffer[1 + input_capacity];
std::size_t input_next = 1;
std::size_t input_end = 1;
int input_fd = STDIN_FILENO;
bool input_ended = false;  // end of input: never read again
bool exhausted = false;

int editing = -1;  // lines through the line editor: unknown until the first refill

// Reads what the input gives at once (a line from a terminal in canonical
// mode) after the kept byte; 0 at the end of input.
std::size_t read_input() {
    for (;;) {
        const long got = read_some(input_fd, input_buffer + 1, input_capacity, stream_name::standard_input);
        if (got >= 0) return static_cast<std::size_t>(got);
    }
}

// The program is about to wait for input, so whatever it has written so far
// goes out first (see console_stream.h); the line editor writes all but the
// prompt, which it draws itself. A refill comes once for each line typed or
// 64 KiB piped in, a peek for every byte: a scripted session is measurably
// faster with the refill kept a function apart from the peek (noinline; see
// docs/performance.md, "Speed tricks").
[[gnu::noinline]] bool refill_input() {
    if (input_ended) return false;
    if (editing < 0) editing = line_editor_wanted(input_fd, output_descriptor()) ? 1 : 0;
    input_buffer[0] = input_buffer[input_next - 1];
    std::size_t got = 0;
    if (editing == 1) {
        got = read_edited_line(input_buffer + 1, input_capacity);
    } else {
        flush_output();
        got = read_input();
    }
    if (got == 0) {
        input_ended = true;
        return false;
    }
    input_next = 1;
    input_end = 1 + got;
    return true;
}

bool is_white_space(int byte) { return (byte >= 0x09 && byte <= 0x0D) || byte == ' '; }

}  // namespace

void attach_input(int fd) {
    input_fd = fd;
    input_next = input_end = 1;
    input_ended = false;
    exhausted = false;
    editing = -1;
}

int input_descriptor() { return input_fd; }

int peek_input_byte() {
    if (input_next == input_end && !refill_input()) return -1;
    return static_cast<unsigned char>(input_buffer[input_next]);
}

void take_input_byte() { ++input_next; }

void put_back_input_byte() { --input_next; }

void skip_white_space() {
    while (is_white_space(peek_input_byte())) take_input_byte();
}

void discard_input_line() {
    for (int byte = peek_input_byte(); byte >= 0; byte = peek_input_byte()) {
        take_input_byte();
        if (byte == '\n') return;
    }
}

void note_input_exhausted() { exhausted = true; }

bool input_exhausted() { return exhausted; }

// A character typed as several bytes (UTF-8: é, €, an emoji) is one
// selection, as it is one key at the pause: the bytes that continue it are
// taken with its first, so that it gets one answer. It ends early at a byte
// that does not continue it, or at the end of input. No such character is a
// menu item: the menu loop calls this on an invalid selection alone, so that
// a pass with a valid one costs nothing more.
void take_rest_of_character(char first) {
    for (std::size_t taken = 1; taken < character_length(static_cast<unsigned char>(first)); ++taken) {
        const int next = peek_input_byte();
        if (next < 0 || !continues_character(static_cast<unsigned char>(next))) return;
        take_input_byte();
    }
}

std::optional<char> read_selection() {
    skip_white_space();
    const int byte = peek_input_byte();
    if (byte < 0) {
        note_input_exhausted();
        return std::nullopt;
    }
    take_input_byte();
    return static_cast<char>(byte);
}

std::optional<float> read_number() {
    skip_white_space();
    number_scan scan;
    while (!scan.full()) {
        const int byte = peek_input_byte();
        if (byte < 0 || !scan.take(static_cast<char>(byte))) break;
        take_input_byte();
    }
    if (scan.give_back_dangling_exponent()) put_back_input_byte();
    if (scan.text().empty() && peek_input_byte() < 0) note_input_exhausted();
    return scan.value();
}
