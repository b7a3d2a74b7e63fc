#include "child_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

namespace {

constexpr auto time_to_end = std::chrono::seconds(10);

// The children owned now (0: a free place), for the handler of the signals
// that end the test process. A process forked from the test has a copy of
// the table, but none of these children is its own: the test's process id
// tells.
constexpr int most_owned = 64;
volatile sig_atomic_t owned[most_owned];
volatile sig_atomic_t owning_process = 0;

// What /proc shows of a process: its state letter, process group and session.
struct process_stat {
    char state = 0;
    long group = -1;
    long session = -1;
};

// Reads a decimal number at `text`; moves past it and the blank after it.
long number_at(const char*& text) {
    long value = 0;
    while (*text >= '0' && *text <= '9') value = value * 10 + (*text++ - '0');
    if (*text == ' ') ++text;
    return value;
}

// Nothing but system calls and plain loops from here on to the handler: the
// handler runs them too, at any point of the test.
bool read_stat(pid_t process, process_stat& stat) {
    // "/proc/" and the id's digits, written from the back, then "/stat".
    char digits[16];
    std::size_t count = 0;
    for (long rest = process; rest > 0 && count < sizeof digits; rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    char path[40] = "/proc/";
    std::size_t length = 6;
    while (count > 0) path[length++] = digits[--count];
    for (const char* rest = "/stat"; *rest != '\0';) path[length++] = *rest++;
    path[length] = '\0';
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) return false;
    text[got] = '\0';
    // "pid (name) state parent group session ...": the name may hold blanks
    // and brackets, so the fields are counted from the last ')'.
    const char* field = std::strrchr(text, ')');
    if (field == nullptr || field[1] != ' ' || field[2] == '\0' || field[3] != ' ') return false;
    stat.state = field[2];
    field += 4;
    number_at(field);  // the parent
    stat.group = number_at(field);
    stat.session = number_at(field);
    return true;
}

bool is_dead(const process_stat& stat) { return stat.state == 'Z' || stat.state == 'X'; }

// Calls on_member(id, stat) for every process in the group or the session
// that `leader` leads.
template <class Action>
void for_each_member(pid_t leader, Action on_member) {
    const int proc = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) return;
    alignas(dirent64) char entries[4096];
    for (;;) {
        const ssize_t got = getdents64(proc, entries, sizeof entries);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (*name < '1' || *name > '9') continue;
            const auto member = static_cast<pid_t>(number_at(name));
            process_stat stat;
            if (read_stat(member, stat) && (stat.group == leader || stat.session == leader)) on_member(member, stat);
        }
    }
    close(proc);
}

// One round of SIGKILL to the child and to every process alive in its group
// and session; true when one of them was alive.
bool kill_round(pid_t leader) {
    process_stat own;
    bool alive = read_stat(leader, own) && !is_dead(own);  // also when it leads neither
    kill(leader, SIGKILL);
    for_each_member(leader, [&alive](pid_t member, const process_stat& stat) {
        if (is_dead(stat)) return;
        alive = true;
        kill(member, SIGKILL);
    });
    return alive;
}

void on_ending_signal(int signal_number) {
    if (owning_process == getpid()) {
        for (int round = 0; round < 3; ++round) {
            for (const sig_atomic_t id : owned) {
                if (id > 0) kill_round(id);
            }
        }
    }
    // The handler was reset as it ran: the signal, raised again, ends the
    // process as it would have.
    raise(signal_number);
}

// From the start of the test process, before its first child.
void set_up() {
    owning_process = getpid();
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Only where no one else (the sanitizers, a debugger) has a handler, and
    // not where the signal is ignored.
    for (const int signal_number : {SIGABRT, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction now = {};
        sigaction(signal_number, nullptr, &now);
        if (now.sa_handler != SIG_DFL) continue;
        struct sigaction action = {};
        action.sa_handler = on_ending_signal;
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigemptyset(&action.sa_mask);
        sigaction(signal_number, &action, nullptr);
    }
}

[[maybe_unused]] const bool set_up_at_start = (set_up(), true);

void take_place(pid_t id) {
    for (volatile sig_atomic_t& place : owned) {
        if (place == 0) {
            place = id;
            return;
        }
    }
}

void give_place(pid_t id) {
    for (volatile sig_atomic_t& place : owned) {
        if (place == id) place = 0;
    }
}

int raw_status(const siginfo_t& info) {
    switch (info.si_code) {
    case CLD_EXITED:
        return (info.si_status & 0xff) << 8;
    case CLD_DUMPED:
        return info.si_status | 0x80;
    default:
        return info.si_status;
    }
}

void nap() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

child_process::child_process(pid_t id) : id_(id) {
    if (id_ > 0) take_place(id_);
}

child_process::child_process(child_process&& other) noexcept : id_(std::exchange(other.id_, -1)) {}

child_process& child_process::operator=(child_process&& other) noexcept {
    if (this != &other) {
        end();
        id_ = std::exchange(other.id_, -1);
    }
    return *this;
}

int child_process::status_within(std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (id_ > 0) {
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(id_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == id_) {
            return raw_status(info);
        }
        if (std::chrono::steady_clock::now() >= give_up) break;
        nap();
    }
    return -1;
}

void child_process::end() {
    if (id_ <= 0) return;
    const auto give_up = std::chrono::steady_clock::now() + time_to_end;
    // The child stays unreaped until nothing of its group and session is
    // alive: until then no other process can be given its id.
    while (kill_round(id_) && std::chrono::steady_clock::now() < give_up) nap();
    while (waitpid(id_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < give_up) nap();
    // Those whose parent was killed are the test's now, as the child's were.
    for_each_member(id_, [](pid_t member, const process_stat& stat) {
        if (is_dead(stat)) waitpid(member, nullptr, WNOHANG);
    });
    give_place(id_);
    id_ = -1;
}

int alive_in_group_or_session(pid_t leader) {
    int alive = 0;
    for_each_member(leader, [&alive](pid_t /*member*/, const process_stat& stat) {
        if (!is_dead(stat)) ++alive;
    });
    return alive;
}
