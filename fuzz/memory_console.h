// The console of a fuzz target: the input bytes in a memory file, the output
// collected in another, both reused from one run to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Points the console at a memory file that holds the bytes, after `padding`
// blanks (at most 65536), and at an empty memory file for the output.
void attach_memory_console(const std::uint8_t* data, std::size_t size, std::size_t padding);
// Everything written to the output file, the console's buffer flushed first.
std::string memory_console_output();
// Stops the run with a message when the condition does not hold.
void require(bool condition, const char* what);
