// The three calculation screens: one family, each row of the table a screen.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "calculations.h"
#include "console_stream.h"
#include "quorvane.h"

namespace {

struct calculation_screen {
    std::string_view title;
    std::size_t rule_length;
    std::array<std::string_view, 2> prompts;  // an empty prompt asks nothing
    float (*result)(float first, float second);
    std::string_view label;
};

constexpr calculation_screen circle_area_row{
    "Quorvane v" QUORVANE_VERSION " Area of a Circle",
    16,
    {"enter the Radius of the circle->", ""},
    [](float radius, float) { return circle_area(radius); },
    "the area of the circle is ",
};

constexpr calculation_screen pythagorean_row{
    "Quorvane v" QUORVANE_VERSION " Pythagorean Theorem",
    17,
    {"enter the length of side A->", "enter the length of side B->"},
    hypotenuse_square,
    "the square of the length of the hypotenuse is ",
};

constexpr calculation_screen triangle_area_row{
    "Quorvane v" QUORVANE_VERSION " Area of a Triangle",
    21,
    {"enter the length of the base->", "enter the height of the triangle->"},
    triangle_area,
    "the area of the triangle is ",
};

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
        write_line("Please enter a number");
    }
}

void run_screen(const calculation_screen& screen) {
    clear_screen();
    show_screen_frame(screen.title, screen.rule_length);
    std::array<float, 2> inputs{};
    for (std::size_t i = 0; i < inputs.size() && !screen.prompts[i].empty(); ++i) {
        if (!ask_number(screen.prompts[i], inputs[i])) return;  // the input ended: there is nothing to compute
    }
    write_result(screen.label, screen.result(inputs[0], inputs[1]));
    pause_and_clear();
}

}  // namespace

void circle_area_screen() { run_screen(circle_area_row); }
void pythagorean_screen() { run_screen(pythagorean_row); }
void triangle_area_screen() { run_screen(triangle_area_row); }
