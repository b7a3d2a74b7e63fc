/*
 * Keeps two memfd files, each created on first use and then held open for the whole process.
 * Attaching rewrites the input and rewinds both files. The output's offset then marks where the
 * current run's text ends, so attaching comes before collecting.
 */
#include "memory_console.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console_stream.h"

namespace {

int memory_file(const char* name) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    require(fd >= 0, "memfd_create failed");
    return fd;
}

int input_file() {
    static const int fd = memory_file("input");
    return fd;
}

int output_file() {
    static const int fd = memory_file("output");
    return fd;
}

// A write may accept only part of the bytes, so the loop continues behind what was taken.
void write_all(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        require(put > 0, "writing a memory file failed");
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
}

// The output of the run so far: from the start of the file to its offset. The
// file is never shortened, which keeps its pages from one run to the next.
std::size_t output_length() { return static_cast<std::size_t>(lseek(output_file(), 0, SEEK_CUR)); }

}  // namespace

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

void attach_memory_console(const std::uint8_t* data, std::size_t size, std::size_t padding) {
    static const std::string blanks(1 << 16, ' ');
    padding = std::min(padding, blanks.size());
    lseek(input_file(), 0, SEEK_SET);
    write_all(input_file(), blanks.data(), padding);
    write_all(input_file(), reinterpret_cast<const char*>(data), size);
    // Cuts off what a longer earlier input left: 10 bytes written over 100 would otherwise be
    // followed by 90 old ones.
    require(ftruncate(input_file(), static_cast<off_t>(padding + size)) == 0, "ftruncate failed");
    lseek(input_file(), 0, SEEK_SET);
    lseek(output_file(), 0, SEEK_SET);
    console_attach(input_file(), output_file());
}

std::string memory_console_output() {
    flush_output();
    std::string text(output_length(), '\0');
    // pread leaves the offset where it is, so later output still lands behind this text and
    // output_length() stays right.
    require(pread(output_file(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
            "reading the output failed");
    return text;
}
