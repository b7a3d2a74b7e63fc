// The floor for the start-up: prompt, read one character, end. It takes the
// prompt from the program's texts (screen_texts.h) but is a C program all the
// same: the C library's stdio alone, linked without the C++ runtime
// (bench/CMakeLists.txt), so that it starts as a C program starts.
#include <cstdio>

#include "screen_texts.h"

int main() {
    std::fwrite(selection_prompt.data(), 1, selection_prompt.size(), stdout);
    std::fflush(stdout);
    return std::getchar() == EOF ? 1 : 0;
}
