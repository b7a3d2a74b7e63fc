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
    std::size_t length = 1;
    if (first >= 0xF0) {
        length = 4;
    } else if (first >= 0xE0) {
        length = 3;
    } else if (first >= 0xC0) {
        length = 2;
    }
    return count >= length;
}
