// The arithmetic behind the calculation screens.
#include "calculations.h"

#include <cfloat>
#include <limits>

// Every product and the sum are double operations, each rounded to double. A
// build that carries them out in a wider type (the x87 unit) would round twice.
static_assert(FLT_EVAL_METHOD == 0, "floating-point operations must be evaluated in their own type");

float round_to_single(double value) {
    // Halfway between the largest finite single and the next power of two:
    // from here on round to nearest gives infinity. Below it, a plain
    // conversion is exact rounding; above FLT_MAX it would be undefined.
    constexpr double overflow = 0x1.ffffffp127;
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (value >= overflow) return infinity;
    if (value <= -overflow) return -infinity;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

float circle_area(float radius) {
    const double r = radius;
    return round_to_single((r * r) * 3.14159);
}

float hypotenuse_square(float side_a, float side_b) {
    const double a = side_a;
    const double b = side_b;
    return round_to_single((a * a) + (b * b));
}

float triangle_area(float base, float height) {
    return round_to_single((static_cast<double>(base) * 0.5) * static_cast<double>(height));
}
