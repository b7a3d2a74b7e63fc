// What a person would see: the bytes a program wrote to a terminal, played
// on a small model of an 80-column xterm screen, and the settings of a fresh
// terminal.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

struct screen_text {
    std::vector<std::string> lines;  // trailing blanks and empty last lines left out
    std::string unknown;             // the escape sequences the model does not know
};

// Plays the bytes on an empty screen with the cursor at its top-left corner.
// Knows text, CR, LF, BS, BEL and the CSI sequences A B C D H J K P @.
screen_text play_on_screen(const std::string& bytes);

// The settings a new pseudo-terminal has: those the program finds.
termios fresh_terminal_settings();
// Expects the same line modes, input and output modes and read timing.
void expect_same_modes(const termios& now, const termios& before);
