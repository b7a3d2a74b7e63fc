// The floor for the scripted session: the least work a program must do for
// it. Reads the whole session at once, converts each number with
// std::from_chars, computes each result, formats it with std::to_chars, and
// writes the transcript in one write. With an argument N the output is made
// exactly N bytes long, to match the calculator's output byte for byte count.
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view menu =
    "Quorvane v3.0rc2 Main Menu\n-----------------\nView  Window  Help\n-----------------\n"
    "1) Area of a Circle\n\n2) Pythagorean Theorum\n\n3) Area of a Triangle\n\n4) Quit Progam\n\n"
    "enter your selection->";
constexpr std::string_view pause_and_clear = "Press any key to continue . . .\n\f";

struct screen {
    std::string_view frame;
    std::string_view prompts[2];
    std::string_view label;
};

constexpr screen circle = {
    "\fQuorvane v3.0rc2 Area of a Circle\n----------------\nView  Window  Help\n----------------\n",
    {"enter the Radius of the circle->", ""},
    "the area of the circle is "};
constexpr screen pythagorean = {
    "\fQuorvane v3.0rc2 Pythagorean Theorem\n-----------------\nView  Window  Help\n-----------------\n",
    {"enter the length of side A->", "enter the length of side B->"},
    "the square of the length of the hypotenuse is "};
constexpr screen triangle = {
    "\fQuorvane v3.0rc2 Area of a Triangle\n---------------------\nView  Window  Help\n---------------------\n",
    {"enter the length of the base->", "enter the height of the triangle->"},
    "the area of the triangle is "};

bool is_white_space(char c) { return (c >= 0x09 && c <= 0x0D) || c == ' '; }

std::string read_everything() {
    std::string input;
    char chunk[1 << 16];
    for (ssize_t got; (got = read(STDIN_FILENO, chunk, sizeof chunk)) > 0;)
        input.append(chunk, static_cast<std::size_t>(got));
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string input = read_everything();
    const char* p = input.data();
    const char* const end = p + input.size();
    std::string output;
    output.reserve(input.size() * 40);
    for (;;) {
        output += menu;
        while (p != end && is_white_space(*p)) ++p;
        if (p == end || *p == '4' || *p == 'Q') break;
        const char choice = *p++;
        const screen& s = choice == '1' || choice == 'C'   ? circle
                          : choice == '2' || choice == 'P' ? pythagorean
                                                           : triangle;
        output += s.frame;
        double numbers[2] = {0, 0};
        for (std::size_t i = 0; i < 2 && !s.prompts[i].empty(); ++i) {
            output += s.prompts[i];
            while (p != end && is_white_space(*p)) ++p;
            float value = 0;
            const char* start = p != end && *p == '+' ? p + 1 : p;
            p = std::from_chars(start, end, value).ptr;
            numbers[i] = value;
        }
        const double a = numbers[0];
        const double b = numbers[1];
        const double result = &s == &circle ? a * a * 3.14159 : &s == &pythagorean ? a * a + b * b : a * 0.5 * b;
        char text[32];
        output += s.label;
        output.append(text, std::to_chars(text, text + sizeof text, static_cast<float>(result)).ptr);
        output += '\n';
        output += pause_and_clear;
    }
    if (argc > 1) output.resize(std::strtoul(argv[1], nullptr, 10), ' ');
    for (std::size_t done = 0; done < output.size();) {
        const ssize_t put = write(STDOUT_FILENO, output.data() + done, output.size() - done);
        if (put <= 0) return 1;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}
