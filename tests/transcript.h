// The program's own texts, as it writes them to a pipe or a file; a terminal
// receives each line feed as CR LF (on_terminal). Each text comes from
// Source/screen_texts.h, where the program takes it too: the tests check how
// the texts are put together and what goes between them, and a text changed
// there is changed for the tests with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen_texts.h"

// The four lines at the top of a screen.
inline std::string screen_frame(std::string_view title, std::size_t rule) {
    const std::string hyphens(rule, '-');
    return std::string(title) + "\n" + hyphens + "\n" + std::string(menu_bar) + "\n" + hyphens + "\n";
}
inline std::string screen_frame(const calculation_texts& screen) {
    return screen_frame(screen.title, screen.rule_length);
}

inline std::string main_menu_text() {
    std::string text = screen_frame(main_menu_title, main_menu_rule_length);
    for (const calculation_texts& screen : calculation_screen_texts) text += std::string(screen.menu_line) + "\n\n";
    return text + std::string(quit_menu_line) + "\n\n" + std::string(selection_prompt);
}
inline const std::string menu = main_menu_text();

// Each text as a string, to be put together with others.
inline const std::string main_title{main_menu_title};
inline const std::string selection_prompt_text{selection_prompt};
inline const std::string quit_line_text{quit_menu_line};
inline const std::string menu_bar_text{menu_bar};
inline const std::string circle_title{circle_area_text.title};
inline const std::string pythagorean_title{pythagorean_text.title};
inline const std::string triangle_title{triangle_area_text.title};
inline const std::string circle_item{circle_area_text.menu_line};
inline const std::string radius_prompt{circle_area_text.prompts[0]};
inline const std::string side_a_prompt{pythagorean_text.prompts[0]};
inline const std::string side_b_prompt{pythagorean_text.prompts[1]};
inline const std::string base_prompt{triangle_area_text.prompts[0]};
inline const std::string height_prompt{triangle_area_text.prompts[1]};
inline const std::string circle_label{circle_area_text.label};
inline const std::string hypotenuse_label{pythagorean_text.label};
inline const std::string triangle_label{triangle_area_text.label};
inline const std::string circle_rule(circle_area_text.rule_length, '-');
inline const std::string main_rule(main_menu_rule_length, '-');
inline const std::string circle_frame = screen_frame(circle_area_text);
inline const std::string invalid_selection_text{invalid_selection};
inline const std::string not_a_number_text{not_a_number};
inline const std::string bad_number = not_a_number_text + "\n";
// The pause line: at a terminal with a blank after it, where the program
// waits for a key; into a pipe with a line end, and no wait.
inline const std::string pause_text{pause_line};
inline const std::string pause_at_terminal = pause_text + " ";
inline const std::string pause_in_pipe = pause_text + "\n";

// What the program writes to clear an xterm, from its entry in the terminal
// database.
inline const std::string xterm_clear = "\x1b[H\x1b[2J\x1b[3J";

inline std::string on_terminal(const std::string& text) {
    std::string received;
    for (const char byte : text) {
        if (byte == '\n') received += '\r';
        received += byte;
    }
    return received;
}
