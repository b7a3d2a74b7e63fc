#include "console_fixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "console_stream.h"

namespace {

int memory_file(std::string_view contents) {
    const int fd = memfd_create("console", MFD_CLOEXEC);
    if (fd < 0 || write(fd, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size())) std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

}  // namespace

console_fixture::console_fixture(std::string_view input) : input_fd_(memory_file(input)), output_fd_(memory_file("")) {
    console_attach(input_fd_, output_fd_);
}

console_fixture::~console_fixture() {
    console_attach(STDIN_FILENO, STDOUT_FILENO);
    close(input_fd_);
    close(output_fd_);
}

std::string console_fixture::unread_input() {
    std::string rest;
    for (int byte = peek_input_byte(); byte >= 0; byte = peek_input_byte()) {
        rest.push_back(static_cast<char>(byte));
        take_input_byte();
    }
    return rest;
}

std::string console_fixture::output() {
    flush_output();
    return written();
}

std::string console_fixture::written() const {
    std::string text(static_cast<std::size_t>(lseek(output_fd_, 0, SEEK_END)), '\0');
    if (pread(output_fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) std::abort();
    return text;
}
