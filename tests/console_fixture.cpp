#include "console_fixture.h"

#include <unistd.h>

#include "console_stream.h"
#include "run_program.h"

// The primitives run inside the test process: one that never returns would
// hold the test until CTest gives up on it. The alarm ends the test first.
constexpr unsigned time_limit_seconds = 10;

console_fixture::console_fixture(std::string_view input)
    : input_fd_(memory_file_holding(input)), output_fd_(memory_file_holding("")) {
    console_attach(input_fd_, output_fd_);
    alarm(time_limit_seconds);
}

console_fixture::~console_fixture() {
    alarm(0);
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

std::string console_fixture::written() const { return file_contents(output_fd_); }
