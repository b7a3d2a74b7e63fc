// The results, each computed in double precision from single-precision
// inputs and rounded once to single precision.
#pragma once

// Rounds to the nearest single-precision value; beyond the largest finite
// value by half a unit or more, infinity of the same sign.
float round_to_single(double value);

float circle_area(float radius);                      // (r * r) * 3.14159
float hypotenuse_square(float side_a, float side_b);  // (a * a) + (b * b)
float triangle_area(float base, float height);        // (base * 0.5) * height
