// Compares the number text of every single-precision value that is not a NaN
// with the slow reference, on every core; prints the count of differences.
//
//     number_text_sweep [first_pattern last_pattern]
//
// Progress goes to standard error; the first differences and the totals to
// standard output. The exit status is 0 when no difference was found.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "number_text_reference.h"

namespace {

// The full range of 2^32 patterns makes 4096 chunks, so the threads touch the shared counters
// rarely.
constexpr std::uint64_t chunk_size = 1 << 20;
constexpr std::uint64_t differences_shown = 20;

// Shared by all workers and the main thread. The bounds are set before the threads start and only
// read afterwards; the counts are atomic, and the mutex keeps the printed differences apart.
struct sweep {
    std::uint64_t first;
    std::uint64_t end;  // one past the last pattern
    std::atomic<std::uint64_t> next_chunk{0};
    std::atomic<std::uint64_t> compared{0};
    std::atomic<std::uint64_t> differences{0};
    std::mutex report;
};

void work(sweep& s) {
    std::string difference;
    for (;;) {
        // fetch_add returns the old count, so no two workers get the same chunk. Each worker takes
        // one number too many to learn that the range is used up.
        const std::uint64_t start = s.first + s.next_chunk.fetch_add(1) * chunk_size;
        if (start >= s.end) return;
        const std::uint64_t stop = std::min(start + chunk_size, s.end);
        // Counted locally and added once per chunk, so the progress figure lags behind by the
        // chunks in work.
        std::uint64_t compared = 0;
        // A 64-bit counter, since stop can be 2^32, which a 32-bit one never reaches.
        for (std::uint64_t bits = start; bits < stop; ++bits) {
            const auto pattern = static_cast<std::uint32_t>(bits);
            if (is_nan_pattern(pattern)) continue;
            ++compared;
            if (number_text_agrees(pattern, &difference)) continue;
            // Every difference is counted, but only those that find fewer than 20 before them are
            // printed.
            if (s.differences.fetch_add(1) < differences_shown) {
                const std::lock_guard<std::mutex> lock(s.report);
                std::printf("difference at %s\n", difference.c_str());
            }
        }
        s.compared += compared;
    }
}

}  // namespace

int main(int argc, char** argv) {
    sweep s;
    // Base 0 accepts decimal as well as 0x patterns. The last pattern is inclusive, hence the 1
    // added to the end below.
    s.first = argc == 3 ? std::strtoull(argv[1], nullptr, 0) : 0;
    s.end = argc == 3 ? std::strtoull(argv[2], nullptr, 0) + 1 : std::uint64_t{1} << 32;
    const auto started = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown; one worker is started even
    // then.
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    // A thread copies its arguments, and the atomics and the mutex cannot be copied, so the sweep
    // is passed by reference.
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work, std::ref(s));

    const std::uint64_t chunks = (s.end - s.first + chunk_size - 1) / chunk_size;
    for (std::uint64_t done = 0, ticks = 1; done < chunks; ++ticks) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // Capped because the counter runs past the number of chunks. It counts chunks handed out,
        // not finished, so 100% can appear while the last ones are still being compared.
        done = std::min(s.next_chunk.load(), chunks);
        if (ticks % 10 != 0 && done < chunks) continue;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "%5.1f%%  %llu compared, %llu differences, %.0f s\n",
                     100.0 * double(done) / double(chunks), static_cast<unsigned long long>(s.compared.load()),
                     static_cast<unsigned long long>(s.differences.load()), seconds);
    }
    // The totals are final only after the join, and the sweep must outlive every worker that
    // refers to it.
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%llu values compared on %u threads in %.1f s: %llu differences\n",
                static_cast<unsigned long long>(s.compared.load()), threads, seconds,
                static_cast<unsigned long long>(s.differences.load()));
    return s.differences.load() == 0 ? 0 : 1;
}
