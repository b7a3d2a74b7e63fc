// The tests' own machinery: a child that a test started is ended with all
// that it started, also where the child is gone and they are not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "child_process.h"

namespace {

// True while the process is there and not a zombie.
bool alive(pid_t process) {
    std::string stat;
    const int fd = open(("/proc/" + std::to_string(process) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return false;
    stat.assign(text, static_cast<std::size_t>(got));
    const std::size_t name_end = stat.rfind(')');
    return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z' &&
           stat[name_end + 2] != 'X';
}

// The built program, waiting at the menu for a line that never comes: its
// standard input is a pipe that nobody writes to, and it ignores the hang-up
// of the terminal, as under nohup.
[[noreturn]] void exec_waiting_program(int input) {
    dup2(input, STDIN_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    signal(SIGHUP, SIG_IGN);
    execl(QUORVANE_PROGRAM, QUORVANE_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
}

TEST(child_process, ends_the_programs_of_its_session_after_their_leader_is_gone) {
    // The leader of a terminal's session starts two programs, one in its own
    // process group and one in a group of its own (as a shell's job), reports
    // their ids and ends. Both are left without a parent in the session.
    int report[2] = {-1, -1};
    int input[2] = {-1, -1};
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(pipe(input), 0);
    int master = -1;
    const pid_t leader = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        // Both programs hold the write end of this pipe until their exec:
        // they ignore the hang-up before the leader's end sends it.
        int started[2] = {-1, -1};
        if (pipe2(started, O_CLOEXEC) != 0) _exit(1);
        pid_t programs[2] = {fork(), -1};
        if (programs[0] == 0) exec_waiting_program(input[0]);
        programs[1] = fork();
        if (programs[1] == 0) {
            setpgid(0, 0);
            exec_waiting_program(input[0]);
        }
        setpgid(programs[1], programs[1]);
        close(started[1]);
        char byte = 0;
        if (read(started[0], &byte, 1) != 0) _exit(1);
        _exit(write(report[1], programs, sizeof programs) == sizeof programs ? 0 : 1);
    }
    child_process child(leader);
    close(report[1]);
    close(input[0]);
    pid_t programs[2] = {-1, -1};
    pollfd ready = {report[0], POLLIN, 0};
    ASSERT_GT(poll(&ready, 1, 10'000), 0);
    ASSERT_EQ(read(report[0], programs, sizeof programs), static_cast<ssize_t>(sizeof programs));
    close(report[0]);
    ASSERT_EQ(child.status_within(std::chrono::seconds(10)), 0) << "the leader did not end";
    EXPECT_TRUE(alive(programs[0])) << "the program in the leader's group";
    EXPECT_TRUE(alive(programs[1])) << "the program in a group of its own";
    EXPECT_EQ(alive_in_group_or_session(leader), 2);

    child.end();
    EXPECT_FALSE(alive(programs[0])) << "the program in the leader's group is left running";
    EXPECT_FALSE(alive(programs[1])) << "the program in a group of its own is left running";
    EXPECT_EQ(alive_in_group_or_session(leader), 0);
    close(input[1]);
    close(master);
}

}  // namespace
