// Cosine and sine of an angle in degrees. The right angles give exact
// values (the library's are an ulp off), so a picture turned by 90, 180 or
// 270 degrees lands on whole pixels.
#pragma once

#include <cmath>
#include <numbers>

struct CosSin {
    double c, s;
};

inline CosSin cosSinDegrees(double angle) {
    if (angle == 90) return {0, 1};
    if (angle == 180) return {-1, 0};
    if (angle == 270) return {0, -1};
    const double radians = angle * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}
