// The terminal's own control strings, from the terminal database, for the
// terminal that TERM names: the clearing sequence, the bell.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

// Writes into out the strings of the capabilities named ("cl", "E3", "bl"),
// one after another, up to the first one the terminal lacks, without the
// delays that old hardware terminals need ("$<50>": no emulator needs them,
// and they would be written as padding bytes). Gives their length: 0 when
// the terminal lacks the first, or when they do not fit in out with a byte to
// spare (a sequence cut short would be worse than none); no length when TERM
// is unset, empty or unknown to the database.
std::optional<std::size_t> terminal_strings(std::span<const char* const> capabilities, std::span<char> out);
