// Fuzz target: any bytes as the whole input of a session of the menu loop.
//
// The session must end (at the end of input or by Quit) with status 0 or 1,
// show no more screens than the input allows, and write nothing but the
// program's own texts: the output is taken apart into them, and each result
// line must carry a well-formed number text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console_stream.h"
#include "memory_console.h"
#include "quorvane.h"
#include "screen_texts.h"
#include "transcript.h"

namespace {

// A screen's frame behind the clear that opens it.
std::string frame(std::string_view title, std::size_t rule) { return "\f" + screen_frame(title, rule); }

// The fixed texts (screen_texts.h), longest first, so that of two with a
// common start the longer is tried first.
std::vector<std::string> program_texts() {
    std::vector<std::string> texts = {menu, "\n\n" + std::string(invalid_selection) + "\n",
                                      std::string(pause_line) + "\n", "\f"};
    for (const calculation_texts& screen : calculation_screen_texts) {
        texts.push_back(frame(screen.title, screen.rule_length));
        for (const std::string_view prompt : screen.prompts) {
            if (!prompt.empty()) texts.emplace_back(prompt);
        }
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return texts;
}

const std::vector<std::string> fixed_texts = program_texts();
const std::string number_again = std::string(not_a_number) + "\n";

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
        for (const calculation_texts& screen : calculation_screen_texts) {
            const std::string_view label = screen.label;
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
