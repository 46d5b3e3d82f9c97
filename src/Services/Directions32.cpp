/*
 * Moves a distance along a direction through the sine tables, and turns a vector back into a
 * direction by the ratio of its sides.
 */
#include "Services/Directions32.h"

#include <cstdint>
#include <cstdlib>

int Directions32::getDeltaX(int dist, int dir) {
    return static_cast<int>(int64_t{dist} * Cosinus32[static_cast<size_t>(dir & 31)] / 256);
}

int Directions32::getDeltaY(int dist, int dir) {
    return static_cast<int>(int64_t{dist} * Sinus32[static_cast<size_t>(dir & 31)] / 256);
}

int Directions32::dirOfVector(int dx, int dy) {
    const int64_t ax = std::llabs(static_cast<int64_t>(dx));
    const int64_t ay = std::llabs(static_cast<int64_t>(dy));
    if (ay == 0) return dx >= 0 ? 0 : 16;
    // For (10, -10) r is 256, which first reaches 210, direction 28; the negative dy mirrors it to
    // 4.
    const int64_t r = ax * 256 / ay;
    int d = 24;
    for (const auto& e : CosSurSin32) {
        if (e.threshold <= r) {
            d = e.dir;
            break;
        }
    }
    if (dy < 0) d = (32 - d) & 31;
    if (dx < 0) d = (16 - d) & 31;
    return d;
}
