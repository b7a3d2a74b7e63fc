/*
 * Turns the raw bytes of a terminal into the lines left standing on it. play_on_screen splits the
 * bytes into text, control bytes and CSI sequences and hands them to a screen_model, which moves a
 * cursor over a growing list of lines; text() then gives a trimmed copy. A sequence the model
 * refuses changes nothing on it and is collected as it came. The two termios functions stand apart
 * from this and keep no state.
 */
#include "terminal_screen.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t width = 80;

// Rows and columns count from 0. A column_ equal to width means that the last cell is filled and
// the wrap is still due. Rows have no lower limit, so nothing scrolls off.
class screen_model {
public:
    void put(char byte) {
        if (column_ == width) {  // the wrap waits for the next character, as on xterm
            ++row_;
            column_ = 0;
        }
        // Pads with blanks up to a cursor beyond the line's end; the max keeps the tail when a
        // character is overwritten.
        line().resize(std::max(line().size(), column_ + 1), ' ');
        line()[column_++] = byte;
    }
    void control(char byte) {
        if (byte == '\r') column_ = 0;
        if (byte == '\n') ++row_;
        if (byte == '\b' && column_ > 0) column_ = std::min(column_, width) - 1;
    }
    // One CSI sequence: its parameter (1 when missing) and its final byte.
    bool sequence(const std::string& parameters, char final) {
        // Two parameters ("1;5") or a private one ("?25") are refused here, before stoul could
        // read just their first number.
        if (parameters.find_first_not_of("0123456789") != std::string::npos) return false;
        const std::size_t n = parameters.empty() ? 1 : std::stoul(parameters);
        switch (final) {
        case 'A':
            // The row is unsigned: the min stops it at 0 instead of wrapping round.
            row_ -= std::min(row_, n);
            break;
        case 'B':
            row_ += n;
            break;
        case 'C':
            column_ = std::min(width, column_ + n);
            break;
        case 'D':
            column_ -= std::min(column_, n);
            break;
        case 'H':
            if (!parameters.empty()) return false;
            row_ = column_ = 0;
            break;
        case 'J':
            // The cursor stays put: text written next at row 5 has five empty lines above it.
            if (parameters == "2")
                lines_.clear();
            else if (parameters != "3")
                return false;  // 3: the scroll-back, not on screen
            break;
        case 'K':
            if (!parameters.empty()) return false;
            if (line().size() > column_) line().resize(column_);
            break;
        case 'P':
            if (line().size() > column_) line().erase(column_, n);
            break;
        case '@':
            if (line().size() > column_) line().insert(column_, n, ' ');
            break;
        default:
            return false;
        }
        return true;
    }
    std::vector<std::string> text() const {
        std::vector<std::string> lines = lines_;
        // For a line of blanks alone npos + 1 is 0, so all of it goes.
        for (auto& one : lines) one.erase(one.find_last_not_of(' ') + 1);
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

private:
    std::string& line() {
        if (lines_.size() <= row_) lines_.resize(row_ + 1);
        return lines_[row_];
    }
    std::vector<std::string> lines_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

}  // namespace

screen_text play_on_screen(const std::string& bytes) {
    screen_model screen;
    std::string unknown;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            const std::size_t final = bytes.find_first_not_of("0123456789;?", i + 2);
            // A sequence cut off by the end of the bytes is dropped, without a note in unknown.
            if (final == std::string::npos) break;
            const std::string parameters = bytes.substr(i + 2, final - i - 2);
            if (!screen.sequence(parameters, bytes[final])) unknown += bytes.substr(i, final - i + 1);
            i = final;
        } else if (byte == '\x1b') {
            unknown += "\x1b";
        } else if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) {
            screen.put(byte);
        } else if (byte != '\a') {
            screen.control(byte);
        }
    }
    return {screen.text(), unknown};
}

termios fresh_terminal_settings() {
    int master = -1;
    int slave = -1;
    termios settings{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &settings);
        close(master);
        close(slave);
    }
    return settings;
}

void expect_same_modes(const termios& now, const termios& before) {
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(now.c_cc[VTIME], before.c_cc[VTIME]);
}
