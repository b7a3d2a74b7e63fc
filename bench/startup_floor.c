/* The floor for the start-up: prompt, read one character, end. */
#include <stdio.h>

int main(void) {
    fputs("enter your selection->", stdout);
    fflush(stdout);
    return getchar() == EOF;
}
