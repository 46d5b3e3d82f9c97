// The 32 directions of the movements, counter-clockwise from east (8 up),
// and what the event parameters and expressions share with the movements of
// their arithmetic: the sine tables, a distance along a direction and the
// direction of a vector. The movement base takes them as its own.
#pragma once

#include <array>

struct Directions32 {
    // 256 x cos(d x 11.25 degrees) and -256 x sin(d x 11.25 degrees),
    // truncated; screen y grows downward.
    static constexpr std::array<int, 32> Cosinus32{256,  251,  236,  212,  181,  142,  97,   49,
                                                   0,    -49,  -97,  -142, -181, -212, -236, -251,
                                                   -256, -251, -236, -212, -181, -142, -97,  -49,
                                                   0,    49,   97,   142,  181,  212,  236,  251};
    static constexpr std::array<int, 32> Sinus32{0,   -49,  -97,  -142, -181, -212, -236, -251,
                                                 -256, -251, -236, -212, -181, -142, -97,  -49,
                                                 0,   49,   97,   142,  181,  212,  236,  251,
                                                 256, 251,  236,  212,  181,  142,  97,   49};
    // (threshold of |dx| x 256 / |dy|, direction) for dirOfVector.
    struct CosSurSin {
        int threshold;
        int dir;
    };
    static constexpr std::array<CosSurSin, 9> CosSurSin32{
        {{2599, 0}, {844, 31}, {479, 30}, {312, 29}, {210, 28}, {137, 27}, {78, 26}, {25, 25}, {0, 24}}};
    // dist along dir, truncated toward zero.
    static int getDeltaX(int dist, int dir);
    static int getDeltaY(int dist, int dir);
    // Direction of (dx, dy) for dy other than 0.
    static int dirOfVector(int dx, int dy);
};
