/*
 * The menu loop's return value becomes the program's exit status.
 */
#include "quorvane.h"

int main() { return run_menu_loop(); }
