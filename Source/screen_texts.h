// Every text the program writes, in one place. The program writes them from
// here, and its checks take them from here too: the tests and the fuzz
// targets compare what the program wrote with them, the session's floor
// writes them, and the shell tools read them with tools/platforms/screen_text.
// Changing a text here changes it for all of them (HACKING.md, "Changing a
// text").
//
// The shell tools read this file as text, so each text keeps this shape: on a
// line of its own, `NAME = "...";` at the top or `.FIELD = "...",` inside a
// screen's texts, made of string literals and QUORVANE_VERSION alone.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The second line of every screen frame, between its two rules.
inline constexpr std::string_view menu_bar = "View  Window  Help";

inline constexpr std::string_view main_menu_title = "Quorvane v" QUORVANE_VERSION " Main Menu";
inline constexpr std::size_t main_menu_rule_length = 17;
// The menu's last item, after the calculation screens' own.
inline constexpr std::string_view quit_menu_line = "4) Quit Progam";
inline constexpr std::string_view selection_prompt = "enter your selection->";
// The answer to a selection that is no menu item.
inline constexpr std::string_view invalid_selection = "Please enter either 1, 2, 3 or 4";
// The answer to a text that is no number, at any prompt of a screen.
inline constexpr std::string_view not_a_number = "Please enter a number";
// The pause, where no command interpreter writes its own (Linux): at a
// terminal followed by a blank and a wait for a key, elsewhere by a line end.
inline constexpr std::string_view pause_line = "Press any key to continue . . .";

// What one calculation screen writes: its item in the main menu, the frame at
// its top, the prompts of the numbers it reads (an empty second one asks
// nothing) and the label before its result.
//
// A rule is each screen's own length, not one worked out from its title: the
// menu's 17 and the first screens' 16, 17 and 21 are as those screens have
// always had them. A new screen's rule is as long as the menu bar (18),
// or longer to stand under a longer title, and shorter than the 80 columns of
// a console, on which a longer one would wrap.
struct calculation_texts {
    std::string_view menu_line;
    std::string_view title;
    std::size_t rule_length;
    std::array<std::string_view, 2> prompts;
    std::string_view label;
};

inline constexpr calculation_texts circle_area_text{
    .menu_line = "1) Area of a Circle",
    .title = "Quorvane v" QUORVANE_VERSION " Area of a Circle",
    .rule_length = 16,
    .prompts = {"enter the Radius of the circle->", ""},
    .label = "the area of the circle is ",
};

inline constexpr calculation_texts pythagorean_text{
    .menu_line = "2) Pythagorean Theorum",
    .title = "Quorvane v" QUORVANE_VERSION " Pythagorean Theorem",
    .rule_length = 17,
    .prompts = {"enter the length of side A->", "enter the length of side B->"},
    .label = "the square of the length of the hypotenuse is ",
};

inline constexpr calculation_texts triangle_area_text{
    .menu_line = "3) Area of a Triangle",
    .title = "Quorvane v" QUORVANE_VERSION " Area of a Triangle",
    .rule_length = 21,
    .prompts = {"enter the length of the base->", "enter the height of the triangle->"},
    .label = "the area of the triangle is ",
};

// Every calculation screen, in the order of the main menu.
inline constexpr std::array calculation_screen_texts{circle_area_text, pythagorean_text, triangle_area_text};
