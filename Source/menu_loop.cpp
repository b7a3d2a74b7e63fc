// The main menu and the loop that dispatches on it (main.cpp runs the loop).
#include "console_stream.h"
#include "quorvane.h"
#include "screen_texts.h"

char selection = '\0';

void show_main_menu() {
    show_screen_frame(main_menu_title, main_menu_rule_length);
    // A blank line between the items, and before the prompt.
    for (const calculation_texts& screen : calculation_screen_texts) {
        write_line(screen.menu_line);
        write_line("");
    }
    write_line(quit_menu_line);
    write_line("");
    write_prompt(selection_prompt);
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
