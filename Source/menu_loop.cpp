// The program's entry: the main menu and the loop that dispatches on it.
#include "console_stream.h"
#include "quorvane.h"

char selection = '\0';

void show_main_menu() {
    show_screen_frame("Quorvane v" QUORVANE_VERSION " Main Menu", 17);
    write_line("1) Area of a Circle");
    write_line("\n2) Pythagorean Theorum");
    write_line("\n3) Area of a Triangle");
    write_line("\n4) Quit Progam");
    write_prompt("\nenter your selection->");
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
            write_line("\n\nPlease enter either 1, 2, 3 or 4");
            pause_and_clear();
            break;
        }
        // A screen whose input ended computed nothing: the session is cut short.
        if (input_exhausted()) return end_of_input(1);
    } while (selection != '4');
    flush_output();
    return 0;
}
