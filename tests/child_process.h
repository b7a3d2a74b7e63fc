// The processes a test starts, and everything they start in turn, ended on
// every path out of the test: success, failure and time-out alike.
//
// A child of a test leads a process group of its own (the built program on
// pipes or files), or a session too (a pseudo-terminal's first process: the
// program itself, a shell, or a login's leader with the program under it).
// Whatever it starts stays in that group or session, even once the child is
// gone: a program whose leader was killed is handed to another parent but
// keeps its session. So the child is ended by its group and its session:
// every process in either is killed with SIGKILL until none is left alive,
// and all of them are reaped, within a time limit.
//
// The test process is made a subreaper, so that a process whose parent was
// killed becomes the test's child and is reaped here, not left to init.
//
// Should the test process itself end on a signal (std::abort where a set-up
// failed, Ctrl+C or a kill at the test run), it first kills every group and
// session it still owns.
#pragma once

#include <sys/types.h>

#include <chrono>

class child_process {
public:
    child_process() = default;
    // Takes over a child that leads its own process group, or its session.
    explicit child_process(pid_t id);
    ~child_process() { end(); }
    child_process(child_process&& other) noexcept;
    child_process& operator=(child_process&& other) noexcept;
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;

    [[nodiscard]] pid_t id() const { return id_; }
    // The child's raw wait status once it has ended, or -1 when it still runs
    // at the end of the time. The child is not reaped here: its id, and with
    // it its group and session, stay its own until end().
    int status_within(std::chrono::milliseconds limit);
    // Kills the child and everything in its group and session, and reaps
    // them. The destructor does it too.
    void end();

private:
    pid_t id_ = -1;
};

// The processes alive in the group or the session that the process leads,
// itself included (for a check that nothing was left behind).
int alive_in_group_or_session(pid_t leader);
