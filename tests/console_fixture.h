// Points the console primitives at a pipe holding a given input and at a pipe
// that collects the output, inside the test process.
#pragma once

#include <string>
#include <string_view>

class console_fixture {
public:
    explicit console_fixture(std::string_view input);
    ~console_fixture();
    console_fixture(const console_fixture&) = delete;
    console_fixture& operator=(const console_fixture&) = delete;

    // The input that no read has taken yet.
    std::string unread_input();
    // Everything the console has written, its buffer flushed first.
    std::string output();
    // What has reached the output descriptor, without flushing.
    std::string written() const;

private:
    int input_fd_ = -1;
    int output_fd_ = -1;
};
