// The calculation screens: one family, each row of the table a screen.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calculations.h"
#include "console_stream.h"
#include "quorvane.h"
#include "screen_texts.h"

namespace {

// A screen: its texts (screen_texts.h: title, rule length, prompts, label)
// and the result it computes from the numbers read.
struct calculation_screen {
    const calculation_texts& text;
    float (*result)(float first, float second);
};

constexpr calculation_screen circle_area_row{circle_area_text, [](float radius, float) { return circle_area(radius); }};
constexpr calculation_screen pythagorean_row{pythagorean_text, hypotenuse_square};
constexpr calculation_screen triangle_area_row{triangle_area_text, triangle_area};

// Asks until a number is read into the value; false when the input ends
// first. A text that is no number loses the rest of its line and the prompt
// is asked again.
bool ask_number(std::string_view prompt, float& value) {
    for (;;) {
        write_prompt(prompt);
        if (const auto read = read_number()) {
            value = *read;
            return true;
        }
        if (input_exhausted()) return false;
        discard_input_line();
        write_line(not_a_number);
    }
}

void run_screen(const calculation_screen& screen) {
    clear_screen();
    const calculation_texts& text = screen.text;
    show_screen_frame(text.title, text.rule_length);
    std::array<float, 2> inputs{};
    for (std::size_t i = 0; i < inputs.size() && !text.prompts[i].empty(); ++i) {
        if (!ask_number(text.prompts[i], inputs[i])) return;  // the input ended: there is nothing to compute
    }
    write_result(text.label, screen.result(inputs[0], inputs[1]));
    pause_and_clear();
}

}  // namespace

void circle_area_screen() { run_screen(circle_area_row); }
void pythagorean_screen() { run_screen(pythagorean_row); }
void triangle_area_screen() { run_screen(triangle_area_row); }
