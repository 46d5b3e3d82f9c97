// Properties records of the two backdrop kinds of object definition, as
// the body of a definition's properties sub-chunk (0x4446).
#pragma once

#include <cstdint>
#include <vector>

namespace writer {

// A quick backdrop (kind 0): a line, rectangle or ellipse with a border and
// a solid, gradient or tiled-image ("motif") fill.
struct QuickBackdropDesc {
    int obstacleType = 0; // 0 none, 1 solid, 2 platform, 3 ladder, 4 transparent
    int colMode = 0;      // 0 by mask, otherwise by box
    int32_t width = 0;
    int32_t height = 0;
    int borderSize = 0;
    uint32_t borderColour = 0; // 0xRRGGBB
    int shape = 2;             // 1 line, 2 rectangle, 3 ellipse
    int fillType = 1;          // 0 none, 1 solid, 2 gradient, 3 motif
    uint32_t colour1 = 0;
    uint32_t colour2 = 0;
    int32_t gradientFlags = 0; // 0 horizontal, otherwise vertical
    int image = 0;             // the motif's image handle
    int lineFlags = 0;         // 1 from right to left, 2 from bottom to top
};

// An image backdrop (kind 1).
struct BackdropDesc {
    int obstacleType = 0;
    int colMode = 0;
    int32_t width = 0;
    int32_t height = 0;
    int image = 0;
};

// A line writes its line flags and no fill; the other shapes the fields of
// their fill type.
std::vector<uint8_t> quickBackdropRecord(const QuickBackdropDesc& desc);
std::vector<uint8_t> backdropRecord(const BackdropDesc& desc);

} // namespace writer
