// The sprite component of a displayed object (field ros). The frame runner
// needs only its ink-effect constants so far; the component's state and
// steps come with the sprites.
#pragma once

class CRSpr {
public:
    // Ink effects, shared with the application's display effect: the
    // operation in the low 12 bits, BOP_RGBAFILTER making the parameter a
    // 0xAARRGGBB tint.
    static constexpr int BOP_COPY = 0;
    static constexpr int BOP_BLEND = 1;
    static constexpr int BOP_INVERT = 2;
    static constexpr int BOP_ADD = 9;
    static constexpr int BOP_SUB = 11;
    static constexpr int BOP_MASK = 0xFFF;
    static constexpr int BOP_RGBAFILTER = 0x1000;
};
