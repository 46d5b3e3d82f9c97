// The constants of collision testing, shared by the masks, the layers'
// backdrop tests, the event program's collision summary and the zones.
#pragma once

class CColMask {
public:
    // Backdrop tests against a layer's obstacle list (solid backdrops) or
    // its platform list (solid backdrops and platforms).
    static constexpr int CM_TEST_OBSTACLE = 0;
    static constexpr int CM_TEST_PLATFORM = 1;
    // Bits of the event program's summary: its lines test solid backdrops,
    // platforms.
    static constexpr int CM_OBSTACLE = 1;
    static constexpr int CM_PLATFORM = 2;
    // Margins of the activity zone around the window, in pixels.
    static constexpr int COLMASK_XMARGIN = 64;
    static constexpr int COLMASK_YMARGIN = 16;
    // Rows of a platform that are solid.
    static constexpr int HEIGHT_PLATFORM = 6;
};
