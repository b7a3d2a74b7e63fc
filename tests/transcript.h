// The program's own texts, as it writes them to a pipe or a file; a terminal
// receives each line feed as CR LF (on_terminal).
#pragma once

#include <cstddef>
#include <string>

inline const std::string menu =
    "Quorvane v3.0rc2 Main Menu\n"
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

// The four lines at the top of a screen.
inline std::string screen_frame(const std::string& title, std::size_t rule) {
    const std::string hyphens(rule, '-');
    return title + "\n" + hyphens + "\nView  Window  Help\n" + hyphens + "\n";
}

inline const std::string circle_frame = screen_frame("Quorvane v3.0rc2 Area of a Circle", 16);
inline const std::string radius_prompt = "enter the Radius of the circle->";
inline const std::string bad_number = "Please enter a number\n";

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
