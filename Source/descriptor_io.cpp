// Reading and writing the program's descriptors (see descriptor_io.h).
#include "descriptor_io.h"

#ifndef _WIN32
#include <poll.h>
#include <termios.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void (*terminal_restorer)() = nullptr;

std::string_view name_of(stream_name stream) {
    switch (stream) {
    case stream_name::standard_input:
        return "standard input";
    case stream_name::standard_output:
        return "standard output";
    case stream_name::terminal:
        return "the terminal";
    }
    return "a stream";
}

[[noreturn]] void end_on_failure(std::string_view action, stream_name stream, int error_number) {
    // Putting the terminal back may write, and that write may fail too: it is
    // tried once.
    if (void (*const restore)() = terminal_restorer) {
        terminal_restorer = nullptr;
        restore();
    }
    // One write of one line; if standard error fails too, no one is left to tell.
    std::string line = "quorvane: cannot ";
    line.append(action).append(name_of(stream)).append(": ").append(std::strerror(error_number)).append("\n");
    const auto written = write(STDERR_FILENO, line.data(), static_cast<unsigned>(line.size()));
    static_cast<void>(written);
    // Nothing else runs: no buffer is written again on the way out.
    std::_Exit(2);
}

// Waits until the descriptor is ready for reading (or writing). False when a
// signal interrupted the wait.
bool wait_until_ready(int fd, bool for_writing) {
#ifdef _WIN32
    static_cast<void>(fd);
    static_cast<void>(for_writing);
    return true;  // descriptors never would block here
#else
    pollfd ready = {fd, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
    // Ready, an error or a hang-up: the next call tells which.
    return poll(&ready, 1, -1) > 0;
#endif
}

bool would_block(int error_number) { return error_number == EAGAIN || error_number == EWOULDBLOCK; }

[[noreturn]] void end_on_failed_read(stream_name stream, int error_number) {
    end_on_failure("read ", stream, error_number);
}

[[noreturn]] void end_on_failed_write(stream_name stream, int error_number) {
    end_on_failure("write to ", stream, error_number);
}

}  // namespace

long read_some(int fd, char* buffer, std::size_t capacity, stream_name stream) {
    for (;;) {
        // capacity is at most the buffers' size, which fits every platform's count type
        const auto got = read(fd, buffer, static_cast<unsigned>(capacity));
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) return -1;
        if (!would_block(errno)) end_on_failed_read(stream, errno);
        if (!wait_until_ready(fd, false)) return -1;
    }
}

void write_all(int fd, const char* bytes, std::size_t count, stream_name stream) {
    while (count > 0) {
        const auto put = write(fd, bytes, static_cast<unsigned>(count));
        if (put > 0) {
            bytes += put;
            count -= static_cast<std::size_t>(put);
        } else if (put == 0) {
            end_on_failed_write(stream, EIO);  // a device that takes nothing
        } else if (errno == EINTR) {
            continue;
        } else if (would_block(errno)) {
            wait_until_ready(fd, true);  // an interrupted wait just tries again
        } else {
            end_on_failed_write(stream, errno);
        }
    }
}

void set_terminal_restorer(void (*restore)()) { terminal_restorer = restore; }

#ifndef _WIN32
// tcdrain on a controlling terminal from a background process group sends it
// SIGTTOU (POSIX), which stops it until fg, and changes nothing; where the
// signal is ignored, or the terminal is no controlling terminal, it only waits
// for the output to go out.
void wait_for_the_foreground(int terminal) {
    while (tcdrain(terminal) != 0 && errno == EINTR) {
    }
}
#endif
