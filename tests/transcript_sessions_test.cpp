// The sessions that other processors' and Windows' transcripts are compared on
// (tools/platforms/transcript_sessions): every calculation screen must show
// its result in one of them, or those platforms would never show it at all.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "run_program.h"
#include "screen_texts.h"
#include "transcript.h"

namespace {

const std::string sessions_file = QUORVANE_SOURCE_DIR "/tools/platforms/transcript_sessions";

struct listed_session {
    std::string name;
    std::string format;  // the Linux program's input, as printf takes it
};

// The bytes printf makes of a format without conversions: \n, \r, \t, \\, \"
// and one to three octal digits; nothing when it holds what printf would
// read otherwise.
std::optional<std::string> printf_bytes(const std::string& format) {
    std::string bytes;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%') {
            if (i + 1 >= format.size() || format[i + 1] != '%') return std::nullopt;
            bytes += '%';
            ++i;
        } else if (c != '\\') {
            bytes += c;
        } else if (i + 1 >= format.size()) {
            return std::nullopt;
        } else if (const char e = format[++i]; e >= '0' && e <= '7') {
            int value = e - '0';
            for (int digits = 1; digits < 3 && i + 1 < format.size() && format[i + 1] >= '0' && format[i + 1] <= '7';
                 ++digits) {
                value = value * 8 + (format[++i] - '0');
            }
            bytes += static_cast<char>(value);
        } else if (e == 'n' || e == 'r' || e == 't' || e == '\\' || e == '"') {
            bytes += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

std::vector<listed_session> read_sessions() {
    std::ifstream file(sessions_file);
    std::vector<listed_session> sessions;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        const std::size_t second_tab = line.find('\t', tab == std::string::npos ? tab : tab + 1);
        sessions.push_back(
            {line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1, second_tab - tab - 1)});
    }
    return sessions;
}

TEST(transcript_sessions, are_well_formed_and_named_once) {
    const std::vector<listed_session> sessions = read_sessions();
    ASSERT_FALSE(sessions.empty()) << "no sessions in " << sessions_file;
    std::set<std::string> names;
    for (const listed_session& session : sessions) {
        EXPECT_FALSE(session.name.empty()) << "a line without a name in " << sessions_file;
        EXPECT_TRUE(names.insert(session.name).second) << session.name << ": listed twice";
        EXPECT_TRUE(printf_bytes(session.format)) << session.name << ": not an input: " << visible(session.format);
    }
}

TEST(transcript_sessions, show_every_calculation_screen_with_its_result) {
    std::vector<std::string> transcripts;
    for (const listed_session& session : read_sessions()) {
        const auto input = printf_bytes(session.format);
        if (!input) continue;
        program_run run = run_program(*input);
        // A session that hangs or ends by a signal after its result shows the
        // screen, and is still no session to compare on.
        EXPECT_FALSE(run.cut_off) << session.name << ": the program went on writing";
        EXPECT_NE(run.status, -1) << session.name << ": the program did not end within its time";
        transcripts.push_back(std::move(run.output));
    }
    for (const calculation_texts& screen : calculation_screen_texts) {
        // The screen's frame and first prompt, and further on its label.
        const std::string shown = "\f" + screen_frame(screen) + std::string(screen.prompts[0]);
        bool found = false;
        for (const std::string& transcript : transcripts) {
            const std::size_t at = transcript.find(shown);
            found = found || (at != std::string::npos && transcript.find(screen.label, at) != std::string::npos);
        }
        EXPECT_TRUE(found) << "no session of " << sessions_file << " shows the screen \"" << screen.title
                           << "\" with its result: the other platforms would never show it";
    }
}

}  // namespace
