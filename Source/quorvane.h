// Quorvane: a small calculator for the text console.
//
// The screens write and read through the primitives below. Beside them, the
// menu loop and the calculation screens ask the streams under the primitives
// (console_stream.h) whether the input has ended; the screens drop the rest of
// a line that held no number, and the loop writes the output out at its end.
// main (main.cpp) runs the menu loop (menu_loop.cpp); the calculation
// screens (calculation_screens.cpp) are one family driven by a table. Their
// texts are in screen_texts.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The character read at the main menu; holds '4' once the user has chosen Quit.
extern char selection;

// Writes the text, then a line end.
void write_line(std::string_view text);
// Writes the text with no line end; it is on screen before the next read waits.
void write_prompt(std::string_view text);
// Writes the label, then the number in the program's number text, then a line end.
void write_result(std::string_view label, float value);
// Skips white space and takes the next byte; empty at the end of input.
std::optional<char> read_selection();
// Skips white space and reads one number; empty when no number could be read
// (see number_reading.h for the rules; input_exhausted() tells end of input).
std::optional<float> read_number();
// Writes the four lines at the top of a screen: title, rule, menu bar, rule;
// each rule is rule_length hyphens.
void show_screen_frame(std::string_view title, std::size_t rule_length);
// Empties the console window and puts the cursor at its top-left corner.
void clear_screen();
// Waits for one key press at the console, then clears it.
void pause_and_clear();

// The calculation screens: each clears the console, asks for its numbers,
// shows one result, pauses and clears again.
void circle_area_screen();
void pythagorean_screen();
void triangle_area_screen();

// Writes the main menu and stores the character read into `selection`.
void show_main_menu();
// Runs the menu until Quit or the end of input; gives the exit status.
int run_menu_loop();
