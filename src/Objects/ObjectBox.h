// An object's box in level coordinates: the hot spot at a position, less the
// hot spot's offset in the image, with the image's size; right and bottom are
// past the box. Every edge is clamped to 32 bits, so a box near the ends of
// the range keeps its side instead of wrapping to the other end.
#pragma once

struct ObjectBox {
    int left, top, right, bottom;
};
