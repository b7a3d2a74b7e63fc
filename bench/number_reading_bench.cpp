// Number reading (the scan and the value) beside strtof, over one fixed mix
// of number texts. Each reports the time per text.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "number_reading.h"

namespace {

// Integers, fractions, both exponent forms, signs, long digit strings, and
// values beyond the single and the double range.
constexpr std::array<const char*, 24> texts = {
    "2",
    "-3.5",
    ".5",
    "5.",
    "1e-3",
    "2.5E+1",
    "12345678",
    "0.000123",
    "3.14159",
    "12.5664",
    "-28.2743",
    "+7",
    "16777217",
    "999999.5",
    "-0",
    "1.17549e-38",
    "3.40282e38",
    "1e39",
    "-1e-39",
    "0.10000000000000001",
    "1234567890123456789",
    "6.02214076e23",
    "1e-310",
    "1e400",
};

void set_time_per_text(benchmark::State& state) {
    state.counters["per_text"] = benchmark::Counter(
        static_cast<double>(texts.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void number_reading(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : texts) {
            number_scan scan;
            for (const char* c = text; *c != '\0' && scan.take(*c); ++c) {
            }
            scan.give_back_dangling_exponent();
            benchmark::DoNotOptimize(scan.value());
        }
    }
    set_time_per_text(state);
}

void strtof_text(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* text : texts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtof(text, &end));
            benchmark::DoNotOptimize(end);
        }
    }
    set_time_per_text(state);
}

}  // namespace

BENCHMARK(number_reading);
BENCHMARK(strtof_text);
