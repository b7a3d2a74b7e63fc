// The terminal the pause takes its key at when the answers come from a file
// (`quorvane < answers` typed at a terminal): the controlling terminal,
// opened for each pause and for the one look that asks whether there is
// one, and closed after each. A descriptor left open would stay for the
// whole run, however many screens it lasts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"
#include "run_program.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

// Each descriptor the process holds, with what it names (/dev/pts/3, a pipe,
// a memory file).
std::vector<std::string> descriptors_held_by(pid_t process) {
    std::vector<std::string> held;
    const std::filesystem::path folder = "/proc/" + std::to_string(process) + "/fd";
    std::error_code failed;
    for (const auto& descriptor : std::filesystem::directory_iterator(folder, failed)) {
        std::error_code unreadable;
        const std::filesystem::path target = std::filesystem::read_symlink(descriptor.path(), unreadable);
        held.push_back(descriptor.path().filename().string() + " -> " + target.string());
    }
    return held;
}

std::string descriptor_list(const std::vector<std::string>& descriptors) {
    std::string list;
    for (const std::string& descriptor : descriptors) list += "\n  " + descriptor;
    return list;
}

TEST(key_terminal, is_held_only_while_a_pause_waits_for_a_key) {
    setenv("TERM", "xterm", 1);
    // Every screen, a number asked again and an invalid selection: five
    // pauses, each waiting for a key at the terminal.
    terminal_session session(session_parent::none, input_from_file("1\n2\n2\n3\n4\n3\n7\nabc\n3\nx\n1\n5\n4\n"));
    for (int pause = 1; pause <= 5; ++pause) {
        SCOPED_TRACE("pause " + std::to_string(pause));
        ASSERT_TRUE(session.wait_for(pause_at_terminal));
        ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
        // The terminal the pause reads its key at, opened as /dev/tty once:
        // no second one, and none left from the look before the first pause.
        // (Its other descriptors are the terminal as standard output and
        // error, the file, and whatever the test's own runner passed down.)
        const std::vector<std::string> held = descriptors_held_by(session.program());
        const auto opened_as_dev_tty = std::count_if(held.begin(), held.end(), [](const std::string& descriptor) {
            return descriptor.ends_with(" -> /dev/tty");
        });
        EXPECT_EQ(opened_as_dev_tty, 1) << "the program holds" << descriptor_list(held);
        session.type("k");
    }
    EXPECT_EQ(session.end_status(), exited(0));
}

}  // namespace
