// Fuzz target: any bytes as the whole input of a session of the menu loop.
//
// The session must end (at the end of input or by Quit) with status 0 or 1,
// show no more screens than the input allows, and write nothing but the
// program's own texts: the output is taken apart into them, and each result
// line must carry a well-formed number text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console_stream.h"
#include "memory_console.h"
#include "quorvane.h"

namespace {

std::string frame(std::string_view title, std::size_t rule) {
    const std::string hyphens(rule, '-');
    return "\f" + std::string(title) + "\n" + hyphens + "\nView  Window  Help\n" + hyphens + "\n";
}

const std::string menu = frame("Quorvane v3.0rc2 Main Menu", 17).substr(1) +
                         "1) Area of a Circle\n\n2) Pythagorean Theorum\n\n3) Area of a Triangle\n\n4) Quit Progam\n"
                         "\nenter your selection->";

// The fixed texts, the longer of two with a common start first.
const std::array<std::string, 12> fixed_texts = {
    menu,
    "\n\nPlease enter either 1, 2, 3 or 4\n",
    "Press any key to continue . . .\n",
    frame("Quorvane v3.0rc2 Area of a Circle", 16),
    frame("Quorvane v3.0rc2 Pythagorean Theorem", 17),
    frame("Quorvane v3.0rc2 Area of a Triangle", 21),
    "\f",
    "enter the Radius of the circle->",
    "enter the length of side A->",
    "enter the length of side B->",
    "enter the length of the base->",
    "enter the height of the triangle->",
};
const std::string_view number_again = "Please enter a number\n";
const std::array<std::string_view, 3> result_labels = {
    "the area of the circle is ",
    "the square of the length of the hypotenuse is ",
    "the area of the triangle is ",
};

bool starts(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// A number text: an optional "-", then "1.#INF", or digits with at most one
// point and no trailing fraction zero, then perhaps e, a sign and three digits.
bool number_text(std::string_view text) {
    if (starts(text, "-")) text.remove_prefix(1);
    if (text == "1.#INF") return true;
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    if (e != std::string_view::npos) {
        const std::string_view exponent = text.substr(e + 1);
        if (exponent.size() != 4 || (exponent[0] != '+' && exponent[0] != '-')) return false;
        for (const char c : exponent.substr(1)) {
            if (c < '0' || c > '9') return false;
        }
    }
    if (mantissa.empty() || mantissa.size() > 11) return false;
    int digits = 0;
    bool point = false;
    for (const char c : mantissa) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    if (point && (mantissa.back() == '0' || mantissa.back() == '.')) return false;
    return digits >= 1 && digits <= 10;
}

struct transcript {
    std::size_t menus = 0;
    std::size_t clearings = 0;
    bool ends_with_line_end = false;
};

// Takes the output apart into the program's texts; aborts on anything else.
transcript take_apart(std::string_view output) {
    transcript seen;
    while (!output.empty()) {
        if (output == "\n") {
            seen.ends_with_line_end = true;
            break;
        }
        bool known = false;
        for (const std::string& text : fixed_texts) {
            if (!starts(output, text)) continue;
            seen.menus += text == menu ? 1 : 0;
            seen.clearings += text[0] == '\f' ? 1 : 0;
            output.remove_prefix(text.size());
            known = true;
            break;
        }
        if (!known && starts(output, number_again)) {
            output.remove_prefix(number_again.size());
            known = true;
        }
        for (const std::string_view label : result_labels) {
            if (known || !starts(output, label)) continue;
            output.remove_prefix(label.size());
            const std::size_t end = output.find('\n');
            require(end != std::string_view::npos && number_text(output.substr(0, end)), "a malformed result");
            output.remove_prefix(end + 1);
            known = true;
        }
        require(known, "a text that is not the program's own");
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    selection = '\0';
    attach_memory_console(data, size, 0);
    const int status = run_menu_loop();
    require(status == 0 || status == 1, "an exit status other than 0 or 1");
    require(input_exhausted() || selection == '4', "the session ended before its input and without Quit");
    require(status == 0 || input_exhausted(), "status 1 without the end of input");
    const transcript seen = take_apart(memory_console_output());
    require(seen.ends_with_line_end == input_exhausted(), "the end of input without its line end, or one too many");
    // Every menu takes at least one byte, except the one that meets the end.
    require(seen.menus <= size + 1, "more menus than the input allows");
    require(seen.clearings <= 2 * seen.menus, "more clearings than the screens allow");
    return 0;
}
