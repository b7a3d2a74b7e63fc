// The floor for the scripted session: the least work a program must do for
// it, streaming as the calculator streams. Reads the session in pieces of
// 64 KiB, converts each number with std::from_chars, computes each result,
// converts it to the 17 significant digits that a result's six are cut from
// (std::to_chars, the conversion that the calculator uses too; the floor
// writes them uncut), and writes the transcript from a buffer of 64 KiB
// whenever it is full and before each read, as the calculator writes its
// output before it waits for input. With an argument N the output is made
// exactly N bytes long, to match the calculator's output byte for byte count.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "screen_texts.h"
#include "transcript.h"

namespace {

// The calculator's texts, put together once before the session as it writes
// them (tests/transcript.h), so that the floor writes each piece whole.
std::string frame(std::string_view title, std::size_t rule) { return "\f" + screen_frame(title, rule); }
const std::string pause_and_clear = std::string(pause_line) + "\n\f";

struct screen {
    std::string frame;
    const calculation_texts& text;
};

const screen circle = {frame(circle_area_text.title, circle_area_text.rule_length), circle_area_text};
const screen pythagorean = {frame(pythagorean_text.title, pythagorean_text.rule_length), pythagorean_text};
const screen triangle = {frame(triangle_area_text.title, triangle_area_text.rule_length), triangle_area_text};

bool is_white_space(char c) { return (c >= 0x09 && c <= 0x0D) || c == ' '; }

constexpr std::size_t piece = 1 << 16;

// The output: a buffer written out when full, before each read and at the end.
char output[piece];
std::size_t output_length = 0;
std::size_t output_total = 0;

void flush() {
    for (std::size_t done = 0; done < output_length;) {
        const ssize_t put = write(STDOUT_FILENO, output + done, output_length - done);
        if (put <= 0) std::exit(1);
        done += static_cast<std::size_t>(put);
    }
    output_total += output_length;
    output_length = 0;
}

void put(std::string_view text) {
    while (!text.empty()) {
        if (output_length == piece) flush();
        const std::size_t part = std::min(text.size(), piece - output_length);
        std::memcpy(output + output_length, text.data(), part);
        output_length += part;
        text.remove_prefix(part);
    }
}

// The input: a window of at least one number's length ahead, refilled from a
// read of up to 64 KiB when it runs short.
char input[2 * piece];
const char* p = input;
const char* end = input;
bool input_ended = false;

void ensure_ahead(std::size_t count) {
    if (input_ended || static_cast<std::size_t>(end - p) >= count) return;
    const std::size_t kept = static_cast<std::size_t>(end - p);
    std::memmove(input, p, kept);
    p = input;
    end = input + kept;
    flush();
    const ssize_t got = read(STDIN_FILENO, input + kept, piece);
    if (got <= 0) {
        input_ended = true;
        return;
    }
    end += got;
}

void skip_white_space() {
    for (;;) {
        ensure_ahead(1);
        if (p == end || !is_white_space(*p)) return;
        ++p;
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (;;) {
        put(menu);
        skip_white_space();
        if (p == end || *p == '4' || *p == 'Q') break;
        const char choice = *p++;
        const screen& s = choice == '1' || choice == 'C'   ? circle
                          : choice == '2' || choice == 'P' ? pythagorean
                                                           : triangle;
        put(s.frame);
        double numbers[2] = {0, 0};
        for (std::size_t i = 0; i < 2 && !s.text.prompts[i].empty(); ++i) {
            put(s.text.prompts[i]);
            skip_white_space();
            ensure_ahead(64);  // the longest number of the session, with room
            float value = 0;
            const char* start = p != end && *p == '+' ? p + 1 : p;
            p = std::from_chars(start, end, value).ptr;
            numbers[i] = value;
        }
        const double a = numbers[0];
        const double b = numbers[1];
        const double result = &s == &circle ? a * a * 3.14159 : &s == &pythagorean ? a * a + b * b : a * 0.5 * b;
        char text[32];
        put(s.text.label);
        const double rounded = static_cast<float>(result);
        put(std::string_view(text,
                             std::to_chars(text, text + sizeof text, rounded, std::chars_format::scientific, 16).ptr));
        put("\n");
        put(pause_and_clear);
    }
    if (argc > 1) {
        const std::size_t wanted = std::strtoul(argv[1], nullptr, 10);
        const std::size_t written = output_total + output_length;
        if (wanted > written) put(std::string(wanted - written, ' '));
    }
    flush();
    return 0;
}
