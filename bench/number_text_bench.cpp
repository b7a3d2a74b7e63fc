// The number text beside snprintf("%g") and std::to_chars with 17 significant
// digits, over one fixed mix of values. Each reports the time per value.
#include <benchmark/benchmark.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <limits>

#include "number_text.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

// Integers, fractions, tiny, huge, subnormal, carries, signs, zero, infinity.
constexpr std::array<float, 32> values = {
    1.0F,          25.0F,       12345.0F,      999999.0F,    16777216.0F, 3141590.0F,  // integers
    0.5F,          12.5663604F, 3.14159F,      0.18F,        2.0F / 3.0F, -28.2743F,   // fractions
    0.0009765625F, 1e-30F,      FLT_MIN,       1.17549e-38F, 1.234e-5F,   -4.5e-7F,    // tiny
    1e30F,         FLT_MAX,     3.4e38F,       -1.5e12F,                               // huge
    1e-45F,        1e-40F,      -2.5e-39F,                                             // subnormal
    999999.5F,     9.999996F,   0.0009999996F, 1.0000005F,   99999.95F,                // carries
    0.0F,          infinity,                                                           // the rest
};

void set_time_per_value(benchmark::State& state) {
    state.counters["per_value"] =
        benchmark::Counter(static_cast<double>(values.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void number_text(benchmark::State& state) {
    char text[number_text_capacity];
    for (auto _ : state) {
        for (const float value : values) {
            benchmark::DoNotOptimize(format_number(value, text));
            benchmark::ClobberMemory();
        }
    }
    set_time_per_value(state);
}

void snprintf_g(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (const float value : values) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%g", static_cast<double>(value)));
            benchmark::ClobberMemory();
        }
    }
    set_time_per_value(state);
}

void to_chars_17_digits(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (const float value : values) {
            benchmark::DoNotOptimize(
                std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 17));
            benchmark::ClobberMemory();
        }
    }
    set_time_per_value(state);
}

}  // namespace

BENCHMARK(number_text);
BENCHMARK(snprintf_g);
BENCHMARK(to_chars_17_digits);
