// Writing to the console: the output buffer and the three writing primitives.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console_stream.h"
#include "descriptor_io.h"
#include "number_text.h"
#include "quorvane.h"

namespace {

constexpr std::size_t output_capacity = 1 << 16;
char output_buffer[output_capacity];
std::size_t output_length = 0;
// The prompt taken out of the buffer for the line editor, NUL-terminated.
char prompt_text[output_capacity + 1];
int output_fd = STDOUT_FILENO;
int output_terminal = -1;  // unknown until first asked

}  // namespace

void attach_output(int fd) {
    output_fd = fd;
    output_length = 0;
    output_terminal = -1;
}

bool output_is_terminal() {
    if (output_terminal < 0) output_terminal = isatty(output_fd) != 0 ? 1 : 0;
    return output_terminal == 1;
}

int output_descriptor() { return output_fd; }

void flush_output() {
    write_all(output_fd, output_buffer, output_length, stream_name::standard_output);
    output_length = 0;
}

const char* take_prompt() {
    const std::size_t last_line_end = std::string_view(output_buffer, output_length).rfind('\n');
    const std::size_t start = last_line_end == std::string_view::npos ? 0 : last_line_end + 1;
    std::memcpy(prompt_text, output_buffer + start, output_length - start);
    prompt_text[output_length - start] = '\0';
    output_length = start;
    flush_output();
    return prompt_text;
}

namespace {

// Bytes that do not fit: the buffer goes out as it fills, and the rest follows
// in pieces. Kept out of line, so that the common case stays a single copy.
[[gnu::noinline]] void output_in_pieces(std::string_view bytes) {
    while (!bytes.empty()) {
        if (output_length == output_capacity) flush_output();
        const std::size_t part = std::min(bytes.size(), output_capacity - output_length);
        std::memcpy(output_buffer + output_length, bytes.data(), part);
        output_length += part;
        bytes.remove_prefix(part);
    }
}

}  // namespace

void output_bytes(std::string_view bytes) {
    if (bytes.size() > output_capacity - output_length) [[unlikely]] {
        output_in_pieces(bytes);
        return;
    }
    std::memcpy(output_buffer + output_length, bytes.data(), bytes.size());
    output_length += bytes.size();
}

void write_line(std::string_view text) {
    output_bytes(text);
    output_bytes("\n");
}

void write_prompt(std::string_view text) { output_bytes(text); }

void write_result(std::string_view label, float value) {
    char text[number_text_capacity];
    output_bytes(label);
    write_line(std::string_view(text, format_number(value, text)));
}

void show_screen_frame(std::string_view title, int rule_length) {
    // Both rules and the menu bar line are cut from this text: a rule with its
    // line end and the menu bar line are its last rule_length + 20 characters.
    // Rules of up to 24 hyphens (the screens' are 16 to 21): the compiler then
    // copies the piece with a short loop instead of rep movs, which is slow to
    // start for so few bytes.
    constexpr std::string_view rule_and_bar = "------------------------\nView  Window  Help\n";
    constexpr std::size_t longest_rule = rule_and_bar.find('\n');
    const std::size_t length = std::min(static_cast<std::size_t>(rule_length), longest_rule);
    const auto lines = rule_and_bar.substr(longest_rule - length);
    write_line(title);
    output_bytes(lines);
    output_bytes(lines.substr(0, length + 1));
}
