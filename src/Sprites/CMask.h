// A 1-bit collision mask of an image: rows of lineWidth bytes from the top,
// the leftmost pixel of each byte in its most significant bit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Sprites/CColMask.h"

class CImage;
class CRect;
struct CPoint;

class CMask {
public:
    // Mask kinds asked of an image's cache.
    static constexpr int GCMF_OBSTACLE = 0;
    static constexpr int GCMF_PLATFORM = 1;
    // Rows of a platform that count, from its topmost solid pixel down.
    static constexpr int HEIGHT_PLATFORM = CColMask::HEIGHT_PLATFORM;
    // The bits of a byte from a pixel offset to its right end.
    static constexpr std::array<uint8_t, 9> lMask{255, 127, 63, 31, 15, 7, 3, 1, 0};
    // The given number of leftmost bits of a byte.
    static constexpr std::array<uint8_t, 9> rMask{0, 128, 192, 224, 240, 248, 252, 254, 255};

    // The full mask (a bit for every pixel whose alpha is not 0) or, with
    // GCMF_PLATFORM, the platform mask: in each column only the solid
    // pixels of the HEIGHT_PLATFORM rows from its topmost solid pixel.
    void createMask(int flags, const CImage& image);
    // The copy of a full mask scaled, then turned counter-clockwise by angle
    // degrees about its hot spot. False, with an empty mask, when the turned
    // box has no pixel.
    bool createRotatedMask(const CMask& source, int angle, double scaleX, double scaleY);
    // The bounding box of rc (left and top 0) turned by angle degrees about
    // the hot spot (about the top-left corner without one), corners cut to
    // whole pixels; the hot spot moves to its place in the new box.
    static void rotateRect(CRect& rc, CPoint* hotSpot, double angle);

    // The mask placed with its top-left corner at (left, top) has a solid
    // pixel at (x, y); false outside the mask.
    bool testPoint(int left, int top, int x, int y) const;
    // The mask at (left, top) has a solid pixel inside the rectangle with
    // top-left (rx, ry) and size rw x rh. A band above 0 keeps only the
    // bottom rows of that count, of the mask or of the rectangle.
    bool testRect(int left, int top, int maskBand, int rx, int ry, int rw, int rh, int rectBand) const;
    // This mask at (left1, top1) and other at (left2, top2) share a solid
    // pixel; each band above 0 keeps only that many bottom rows of its mask.
    bool testMask(int left1, int top1, int band1, const CMask& other, int left2, int top2, int band2) const;

    int width = 0;
    int height = 0;
    int xSpot = 0;
    int ySpot = 0;
    int lineWidth = 0;
    std::vector<uint8_t> mask;
};
