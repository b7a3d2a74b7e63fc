#include "key_press.h"

bool key_complete(const unsigned char* bytes, std::size_t count) {
    if (count == 0) return false;
    const unsigned char first = bytes[0];
    if (first == 0x1B) {
        if (count == 1) return false;
        const unsigned char last = bytes[count - 1];
        if (bytes[1] == '[') return count >= 3 && last >= 0x40 && last <= 0x7E;
        if (bytes[1] == 'O') return count >= 3;
        return true;  // Alt and a key
    }
    // A byte that begins no UTF-8 character (a continuation byte, or 0xF8 and
    // up) is a key of its own: a character of a one-byte terminal such as
    // Latin-1, whose next key, typed at once, must not be taken with it.
    const std::size_t length = character_length(first);
    if (length == 1) return true;
    // A byte that does not continue the character is the next key, already
    // typed: the key ends there, and nothing behind that byte is taken.
    for (std::size_t i = 1; i < count; ++i) {
        if (!continues_character(bytes[i])) return true;
    }
    return count >= length;
}
