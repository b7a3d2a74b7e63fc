// The main menu and the loop that dispatches on it (main.cpp runs the loop).
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console_stream.h"
#include "quorvane.h"
#include "screen_texts.h"

char selection = '\0';

namespace {

// Below its frame the menu is the same at every showing: each calculation
// screen's item, then Quit, each with a blank line after it, then the prompt.
// It is put together once, when the program is compiled, and written as one
// text: the menu is written before every selection, and its pieces looked up
// in the table and copied one by one at every showing cost a scripted session
// 6 % more instructions, above the bound that CI checks (docs/performance.md,
// "Speed tricks").
constexpr std::string_view line_end_and_blank_line = "\n\n";

constexpr std::size_t menu_items_length() {
    std::size_t length = quit_menu_line.size() + line_end_and_blank_line.size() + selection_prompt.size();
    for (const calculation_texts& screen : calculation_screen_texts) {
        length += screen.menu_line.size() + line_end_and_blank_line.size();
    }
    return length;
}

constexpr std::array<char, menu_items_length()> menu_items = [] {
    std::array<char, menu_items_length()> text{};
    char* end = text.data();
    const auto append = [&end](std::string_view piece) { end = std::copy(piece.begin(), piece.end(), end); };
    for (const calculation_texts& screen : calculation_screen_texts) {
        append(screen.menu_line);
        append(line_end_and_blank_line);
    }
    append(quit_menu_line);
    append(line_end_and_blank_line);
    append(selection_prompt);
    return text;
}();

}  // namespace

void show_main_menu() {
    show_screen_frame(main_menu_title, main_menu_rule_length);
    write_prompt(std::string_view(menu_items.data(), menu_items.size()));
    if (const auto read = read_selection()) selection = *read;
}

namespace {

// The input ended: the shell's prompt starts on a line of its own.
int end_of_input(int status) {
    write_line("");
    flush_output();
    return status;
}

}  // namespace

int run_menu_loop() {
    do {
        show_main_menu();
        if (input_exhausted()) return end_of_input(0);
        switch (selection) {
        case '1':
        case 'C':
            circle_area_screen();
            break;
        case '2':
        case 'P':
            pythagorean_screen();
            break;
        case '3':
        case 'T':
            triangle_area_screen();
            break;
        case '4':
        case 'Q':
            selection = '4';
            break;
        default:
            take_rest_of_character(selection);  // one character, one answer
            write_line("\n");
            write_line(invalid_selection);
            pause_and_clear();
            break;
        }
        // A screen whose input ended computed nothing: the session is cut short.
        if (input_exhausted()) return end_of_input(1);
    } while (selection != '4');
    flush_output();
    return 0;
}
