// The frame's one random generator: every random choice of the game
// (movements, event selection, positions) draws from it, so a frame with a
// fixed seed replays the same choices. The run owns one and reseeds it at
// every frame start.
#pragma once

#include <cstdint>

class RandomGenerator {
public:
    // In [0, n - 1] for n from 1 to 65536; 0 for n = 0.
    int random(int n);
    // A direction 0 to 31 from a mask whose bit d stands for direction d;
    // a mask of one direction draws nothing.
    int get_Direction(int dirMask);

    int32_t rh3Graine = 0;
};
