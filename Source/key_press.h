// Telling where one key press ends in the bytes a terminal sends for it.
#pragma once

#include <cstddef>

// True when the bytes form one whole key: a plain byte, a UTF-8 character, or
// an escape sequence (ESC [ ... final byte, ESC O x, or ESC and one byte).
// A lone ESC is incomplete: more may follow, or it may be the Esc key itself.
bool key_complete(const unsigned char* bytes, std::size_t count);
