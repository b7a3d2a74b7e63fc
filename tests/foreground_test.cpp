// Started in the background of a job-control shell, the program waits until
// the terminal is its own before it reads the terminal's settings: those it
// finds in the background are the shell's line editor's, without echo, and
// the program puts back at its end the settings it read.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdlib>

#include "run_program.h"
#include "terminal_screen.h"
#include "terminal_session.h"
#include "transcript.h"

namespace {

// `quorvane &`, then `bg` while it is stopped for the terminal, then `fg`.
// The continue that bg sends interrupts the wait for the foreground, and that
// wait must begin again: the program is still in the background. Taken for
// the end of the wait, the shell editor's settings would be read as the ones
// to put back, and the terminal left without echo after Quit. The interruption
// is certain, not a matter of timing: the program is seen stopped in the
// wait before bg is sent, and the continue always ends that wait.
TEST(foreground, is_waited_for_again_after_bg) {
    setenv("TERM", "xterm", 1);
    terminal_session session(session_parent::line_editing_shell_starting_it_in_the_background);
    ASSERT_TRUE(session.wait_for_stop());
    session.resume_in_background();
    ASSERT_TRUE(session.wait_for_stop()) << "after bg, the program did not stop again for the terminal";
    session.resume_in_foreground();
    ASSERT_TRUE(session.wait_for(selection_prompt_text));
    ASSERT_TRUE(blocked_in(session.program(), waiting_call::read));
    session.type("Q\n");
    EXPECT_TRUE(session.wait_for("Q\r\n")) << "the Q typed at the menu was not echoed";
    EXPECT_EQ(session.end_status(), exited(0));
    const termios after = session.settings();
    EXPECT_NE(after.c_lflag & ECHO, 0U) << "the program left the terminal without echo";
    EXPECT_NE(after.c_lflag & ICANON, 0U) << "the program left the terminal key by key";
    expect_same_modes(after, fresh_terminal_settings());
}

}  // namespace
