// The program in a pseudo-terminal: prompts on screen before it waits, the
// pause on one key, and the terminal's settings left as they were found.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

namespace {

using namespace std::chrono_literals;

class terminal_session {
public:
    terminal_session() {
        winsize size = {24, 80, 0, 0};
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ == 0) {
            signal(SIGINT, SIG_DFL);
            execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~terminal_session() {
        if (!ended_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    void type(const std::string& keys) const {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads the screen until the text has appeared (true) or the time is up.
    bool wait_for(const std::string& text, std::chrono::milliseconds limit = 5s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (screen_.find(text, seen_) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return false;
        }
        seen_ = screen_.find(text, seen_) + text.size();
        return true;
    }
    // What has appeared since the last text waited for, within the time.
    std::string more_within(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) break;
        }
        return screen_.substr(seen_);
    }
    bool running() { return waitpid(child_, &status_, WNOHANG) == 0; }
    // Waits for the program's end; gives the raw wait status.
    int end_status() {
        waitpid(child_, &status_, 0);
        ended_ = true;
        return status_;
    }
    termios settings() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }

private:
    bool read_some(int timeout_ms) {
        pollfd ready = {master_, POLLIN, 0};
        if (poll(&ready, 1, timeout_ms) <= 0) return false;
        char chunk[4096];
        const ssize_t got = read(master_, chunk, sizeof chunk);
        if (got <= 0) return false;
        screen_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int master_ = -1;
    pid_t child_ = -1;
    int status_ = 0;
    bool ended_ = false;
    std::string screen_;
    std::size_t seen_ = 0;
};

const std::string clear = "\x1b[H\x1b[2J\x1b[3J";

TEST(terminal, menu_prompt_is_on_screen_while_the_program_waits) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("\r\n\r\nenter your selection->"));
    EXPECT_EQ(session.more_within(200ms), "");
    EXPECT_TRUE(session.running());
}

TEST(terminal, pause_waits_for_one_key_which_is_not_a_selection) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("1\n");
    ASSERT_TRUE(session.wait_for(clear + "Quorvane v3.0rc2 Area of a Circle\r\n"));
    ASSERT_TRUE(session.wait_for("enter the Radius of the circle->"));
    session.type("2\n");
    ASSERT_TRUE(session.wait_for("2\r\nthe area of the circle is 12.5664\r\nPress any key to continue . . . "));
    const termios waiting = session.settings();
    EXPECT_EQ(waiting.c_lflag & (ICANON | ECHO), 0U);
    EXPECT_EQ(session.more_within(300ms), "");  // it waits
    session.type("x");                          // one key, no Enter
    ASSERT_TRUE(session.wait_for("\r\n" + clear + "Quorvane v3.0rc2 Main Menu\r\n"));
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    EXPECT_EQ(session.more_within(300ms), "");  // the x was not taken as a selection
    EXPECT_NE(session.settings().c_lflag & ICANON, 0U);
}

TEST(terminal, arrow_key_is_taken_whole) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("x\n");
    ASSERT_TRUE(session.wait_for("Press any key to continue . . . "));
    session.type("\x1b[A");
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("Q\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.more_within(100ms), "Q\r\n");  // no [A, no pause, no clearing
}

TEST(terminal, interrupt_at_the_pause_restores_the_settings) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    const termios before = session.settings();
    session.type("q\n");
    ASSERT_TRUE(session.wait_for("Press any key to continue . . . "));
    EXPECT_EQ(session.settings().c_lflag & ICANON, 0U);
    session.type("\x03");
    const int status = session.end_status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    const termios after = session.settings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
    EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
}

TEST(terminal, quit_ends_without_pausing_or_clearing) {
    terminal_session session;
    ASSERT_TRUE(session.wait_for("enter your selection->"));
    session.type("4\n");
    const int status = session.end_status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(session.more_within(100ms), "4\r\n");
}

}  // namespace
