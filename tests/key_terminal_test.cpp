// The terminal the pause takes its key at. When the answers come from a file
// (`quorvane < answers` typed at a terminal) it is the controlling terminal,
// opened for each pause and for the one look that asks whether there is one,
// and closed after each: a descriptor left open would stay for the whole run,
// however many screens it lasts. And whatever the terminal's settings for
// reading key by key, the pause waits for one key.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// `stty min 0` typed at the shell while the program is stopped at the pause
// (which a shell's own line mode does not mind: it means something only key
// by key), then fg. The pause, key by key again, still waits for a key: a
// read that gives no byte at once is no hang-up of the terminal.
TEST(key_terminal, waits_for_a_key_after_fg_on_a_terminal_set_to_give_no_byte_at_once) {
    setenv("TERM", "xterm", 1);
    terminal_session session(session_parent::job_control_shell);
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for(pause_at_terminal));
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("\x1a");
    ASSERT_TRUE(session.wait_for_stop());
    termios changed = session.settings();
    changed.c_cc[VMIN] = 0;
    changed.c_cc[VTIME] = 0;
    session.change_settings(changed);
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for_canonical(false));
    ASSERT_TRUE(session.wait_for(pause_at_terminal));  // drawn again after the stop
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("k");
    ASSERT_TRUE(session.wait_for("\r\n" + xterm_clear + main_title + "\r\n"));
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    session.type("Q\n");
    const int status = session.end_status();
    const std::string after_the_menu = session.more_within(std::chrono::milliseconds(100));
    EXPECT_EQ(status, exited(0)) << "after the menu: " << visible(after_the_menu);
    EXPECT_EQ(after_the_menu, "Q\r\n") << "the k was not the pause's key";
    EXPECT_EQ(session.settings().c_cc[VMIN], 0) << "the terminal was not left as the shell had it";
}

}  // namespace
