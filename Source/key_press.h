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

// How many bytes the character that begins with this byte has: 2, 3 or 4 for
// the first byte of a UTF-8 character, 1 for any other byte (ASCII, or a byte
// that begins no character: a one-byte terminal's character).
inline std::size_t character_length(unsigned char first) {
    if (first < 0xC0 || first >= 0xF8) return 1;
    if (first >= 0xF0) return 4;
    return first >= 0xE0 ? 3 : 2;
}

// True for a byte that continues a UTF-8 character.
inline bool continues_character(unsigned char byte) { return (byte & 0xC0) == 0x80; }
