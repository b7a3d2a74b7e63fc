// The program's texts written out a second time, by hand, apart from
// Source/screen_texts.h. Every other test takes its texts from that header,
// where the program takes them, and checks what goes between them: a text
// changed there by mistake ("4) Quit Program" for the menu's own "4) Quit
// Progam", a rule one hyphen longer, the screens in another order) changes for
// those tests too, and none of them notices. Here each text is as the
// calculator has always written it, its spelling ("Theorum", "Progam") and its
// rule's length included, and stated_texts_test.cpp holds the program's output
// against it. A text changed on purpose is changed here as well (HACKING.md,
// "Changing a text").
//
// Nothing here comes from Source/: the version alone is the build's
// (QUORVANE_VERSION, from the top of CMakeLists.txt), as it changes with each
// release and lives in that one place; "Quorvane v" before it and the screen's
// name after it are written here.
#pragma once

#include <cstddef>
#include <string_view>

namespace stated {

// The main menu as it is written to a pipe, line by line, up to the cursor
// behind its prompt: the screens in their order, then Quit.
inline constexpr std::string_view menu = "Quorvane v" QUORVANE_VERSION
                                         " Main Menu\n"
                                         "-----------------\n"
                                         "View  Window  Help\n"
                                         "-----------------\n"
                                         "1) Area of a Circle\n"
                                         "\n"
                                         "2) Pythagorean Theorum\n"
                                         "\n"
                                         "3) Area of a Triangle\n"
                                         "\n"
                                         "4) Quit Progam\n"
                                         "\n"
                                         "enter your selection->";

// Each calculation screen's prompts, in the order it asks them.
inline constexpr std::string_view radius_prompt = "enter the Radius of the circle->";
inline constexpr std::string_view side_a_prompt = "enter the length of side A->";
inline constexpr std::string_view side_b_prompt = "enter the length of side B->";
inline constexpr std::string_view base_prompt = "enter the length of the base->";
inline constexpr std::string_view height_prompt = "enter the height of the triangle->";

// Each calculation screen's frame, the four lines above its first prompt.
inline constexpr std::string_view circle_frame = "Quorvane v" QUORVANE_VERSION
                                                 " Area of a Circle\n"
                                                 "----------------\n"
                                                 "View  Window  Help\n"
                                                 "----------------\n";
inline constexpr std::string_view pythagorean_frame = "Quorvane v" QUORVANE_VERSION
                                                      " Pythagorean Theorem\n"
                                                      "-----------------\n"
                                                      "View  Window  Help\n"
                                                      "-----------------\n";
inline constexpr std::string_view triangle_frame = "Quorvane v" QUORVANE_VERSION
                                                   " Area of a Triangle\n"
                                                   "---------------------\n"
                                                   "View  Window  Help\n"
                                                   "---------------------\n";

// The rules counted once more: the menu's 17 hyphens, the screens' 16, 17 and
// 21, above and below the menu bar.
constexpr bool rules_of(std::string_view frame, std::size_t length) {
    const std::size_t first = frame.find('\n') + 1;
    const std::string_view rule = frame.substr(first, length + 1);
    return rule.size() == length + 1 && rule.find_first_not_of('-') == length && rule[length] == '\n' &&
           frame.substr(first + length + 1).starts_with("View  Window  Help\n") &&
           frame.substr(first + length + 1 + 19, length + 1) == rule;
}
static_assert(rules_of(menu, 17) && rules_of(circle_frame, 16) && rules_of(pythagorean_frame, 17) &&
              rules_of(triangle_frame, 21));

// The labels the results follow.
inline constexpr std::string_view circle_label = "the area of the circle is ";
inline constexpr std::string_view hypotenuse_label = "the square of the length of the hypotenuse is ";
inline constexpr std::string_view triangle_label = "the area of the triangle is ";

// The answers to a selection that is no menu item and to a text that is no
// number, each on a line of its own.
inline constexpr std::string_view invalid_selection = "Please enter either 1, 2, 3 or 4";
inline constexpr std::string_view not_a_number = "Please enter a number";

// The pause line: the words the command interpreter's pause writes where the
// calculator began, and which the program writes itself here. At a terminal a
// blank follows it and the cursor waits there for a key.
inline constexpr std::string_view pause_line = "Press any key to continue . . .";

}  // namespace stated
