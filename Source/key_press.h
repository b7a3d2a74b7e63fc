// Telling where one key press ends in the bytes a terminal sends for it.
#pragma once

#include <cstddef>

// True when the bytes form one whole key: a plain byte, a UTF-8 character, or
// an escape sequence (ESC [ ... final byte, ESC O x, or ESC and one byte).
// A lone ESC is incomplete: more may follow, or it may be the Esc key itself.
// A byte that begins no UTF-8 character is a whole key (a one-byte
// terminal's character), so a key typed right behind it stays unread; a UTF-8
// character ends at the first byte that does not continue it.
bool key_complete(const unsigned char* bytes, std::size_t count);
