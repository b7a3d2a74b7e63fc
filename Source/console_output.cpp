// Writing to the console: the output buffer and the three writing primitives.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "console_stream.h"
#include "descriptor_io.h"
#include "number_text.h"
#include "quorvane.h"
#include "screen_texts.h"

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
// in pieces. Every text the program writes goes through output_bytes(), and
// only once in 64 KiB does one not fit: a scripted session is measurably
// faster with this case kept a function apart (noinline) and marked unlikely
// there (see docs/performance.md, "Speed tricks").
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

namespace {

// A rule of any length, written a run of hyphens at a time.
void write_rule(std::size_t length) {
    constexpr std::string_view hyphens = "--------------------------------";
    for (; length > hyphens.size(); length -= hyphens.size()) output_bytes(hyphens);
    write_line(hyphens.substr(0, length));
}

}  // namespace

void show_screen_frame(std::string_view title, std::size_t rule_length) {
    write_line(title);
    write_rule(rule_length);
    write_line(menu_bar);
    write_rule(rule_length);
}
