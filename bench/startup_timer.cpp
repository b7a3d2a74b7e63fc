// Times the start-up of programs as `printf '4\n' | program > /dev/null` does
// it, without a shell in between: each run gets a pipe that holds "4\n" and
// then ends. The programs take turns, run after run, so that both see the
// same load. Prints, for each, the median wall time from spawn to exit and the
// median processor time (user and system) of the child.
//
//   startup_timer RUNS PROGRAM...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct run_time {
    double wall_ms;
    double processor_ms;
};

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

run_time run_once(const char* program) {
    int input[2];
    if (pipe(input) != 0 || write(input[1], "4\n", 2) != 2) std::abort();
    close(input[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, input[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, program, &actions, nullptr, argv, environ) != 0) std::abort();
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_timer RUNS PROGRAM...\n");
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    const std::vector<const char*> programs(argv + 2, argv + argc);
    std::vector<std::vector<double>> wall(programs.size()), processor(programs.size());
    for (long i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::size_t which = (p + static_cast<std::size_t>(i)) % programs.size();  // take turns first
            const run_time time = run_once(programs[which]);
            wall[which].push_back(time.wall_ms);
            processor[which].push_back(time.processor_ms);
        }
    }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s: median %.3f ms wall, %.3f ms processor, over %ld runs\n", programs[p], median(wall[p]),
                    median(processor[p]), runs);
    }
    return 0;
}
