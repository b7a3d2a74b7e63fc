/*
 * Looks TERM up through termcap and joins the named capabilities' strings in the caller's buffer,
 * with no terminating zero.
 */
#include "terminal_database.h"

#include <termcap.h>

#include <cstdlib>
#include <string_view>

std::optional<std::size_t> terminal_strings(std::span<const char* const> capabilities, std::span<char> out) {
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0' || tgetent(nullptr, name) != 1) return std::nullopt;
    std::size_t length = 0;
    for (const char* capability_name : capabilities) {
        const char* found = tgetstr(capability_name, nullptr);
        if (found == nullptr) break;
        for (std::string_view capability = found; !capability.empty();) {
            // A "$<" with no ">" after it is no delay and is copied as text.
            if (capability.starts_with("$<") && capability.find('>') != std::string_view::npos) {
                capability.remove_prefix(capability.find('>') + 1);
                continue;
            }
            // Of 128 bytes, 127 can be filled; one more character gives up the whole result.
            if (length + 1 == out.size()) return 0;
            out[length++] = capability.front();
            capability.remove_prefix(1);
        }
    }
    return length;
}
