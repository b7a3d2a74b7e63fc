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

// Writes every value of the mix with the given function, as many times as
// the benchmark asks; reports the time per value.
template <class Write>
void write_values(benchmark::State& state, Write write) {
    char text[32];
    for (auto _ : state) {
        for (const float value : values) {
            benchmark::DoNotOptimize(write(value, text, sizeof text));
            benchmark::ClobberMemory();
        }
    }
    state.counters["per_value"] =
        benchmark::Counter(static_cast<double>(values.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(write_values, number_text,
                  [](float value, char* text, std::size_t) { return format_number(value, text); });
BENCHMARK_CAPTURE(write_values, snprintf_g, [](float value, char* text, std::size_t size) {
    return std::snprintf(text, size, "%g", static_cast<double>(value));
});
BENCHMARK_CAPTURE(write_values, to_chars_17_digits, [](float value, char* text, std::size_t size) {
    return std::to_chars(text, text + size, static_cast<double>(value), std::chars_format::general, 17).ptr;
});
