// The mask operations the backdrop tests stand on: a mask against a
// rectangle and against another mask, with bottom bands on either side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Banks/CImage.h"
#include "Sprites/CMask.h"

namespace {

// A mask from rows of '#' (solid) and '.' (clear).
CMask maskOf(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    CImage image;
    image.width = static_cast<int>(rows[0].size());
    image.height = static_cast<int>(rows.size());
    image.img = std::make_unique<host::Bitmap>(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                image.img->setPixel32(x, y, 0xFF000000);
    CMask mask;
    // The image is local and gone when the mask is returned, so the mask must not depend on it
    // afterwards.
    mask.createMask(CMask::GCMF_OBSTACLE, image);
    return mask;
}

// Solid in its top-left and bottom-right corners only, 9 pixels wide so a
// row spans two bytes.
const std::vector<std::string> kCorners = {
    "##.......",
    "##.......",
    ".........",
    ".......##",
};

TEST(BackdropMask, AgainstARectangle) {
    // Placed at (10, 20), this 9 x 4 mask covers x 10 to 18 and y 20 to 23. It is solid at x 10
    // and 11 in rows 20 and 21, and at x 17 and 18 in row 23.
    const CMask m = maskOf(kCorners);
    struct Case {
        const char* name;
        // A band of 0 takes the whole shape, and a band of n takes its bottom n rows. With
        // rectBand 1, a rectangle at y 19 of height 2 keeps row 20 and hits the corner; at y 20
        // with height 3 it keeps row 22, which is clear.
        int maskBand, rx, ry, rw, rh, rectBand;
        bool hit;
    } cases[] = {
        {"top-left corner", 0, 10, 20, 1, 1, 0, true},
        {"the clear middle", 0, 12, 20, 5, 3, 0, false},
        {"bottom-right corner, second byte", 0, 18, 23, 1, 1, 0, true},
        {"touching the mask's right edge", 0, 19, 20, 5, 5, 0, false},
        {"empty rectangle", 0, 10, 20, 0, 4, 0, false},
        {"mask band keeps the bottom row", 1, 10, 20, 2, 2, 0, false},
        {"mask band reaches the bottom corner", 1, 17, 20, 2, 4, 0, true},
        {"rectangle band keeps its bottom row", 0, 10, 19, 2, 2, 1, true},
        {"rectangle band below the corner", 0, 10, 20, 2, 3, 1, false},
        {"band wider than the shape counts all of it", 9, 10, 20, 1, 1, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.testRect(10, 20, c.maskBand, c.rx, c.ry, c.rw, c.rh, c.rectBand), c.hit);
    }
}

TEST(BackdropMask, AgainstAnotherMask) {
    const CMask m = maskOf(kCorners);
    const CMask dot = maskOf({"#"});
    // Solid in its top row alone, so a band of 1 leaves it nothing to hit with.
    const CMask bar = maskOf({"###", "...", "..."});
    struct Case {
        const char* name;
        // A reference, so the masks are declared before the cases and must outlive them.
        const CMask& other;
        // band1 cuts the mask at (10, 20) and band2 the other one. With band1 2 the mask keeps
        // rows 22 and 23 and misses the bar's solid row at 20; with band1 1 it keeps row 23, where
        // the last bar meets x 17 and 18.
        int left, top, band1, band2;
        bool hit;
    } cases[] = {
        {"dot on a solid pixel", dot, 11, 21, 0, 0, true},
        {"dot on a clear pixel", dot, 12, 21, 0, 0, false},
        {"dot outside", dot, 19, 23, 0, 0, false},
        {"bar over the top-left corner", bar, 9, 20, 0, 0, true},
        {"bar, its band keeps its clear bottom row", bar, 9, 20, 0, 1, false},
        {"mask band drops the top-left corner", bar, 9, 20, 2, 0, false},
        {"bar meeting the bottom-right corner", bar, 16, 23, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.testMask(10, 20, c.band1, c.other, c.left, c.top, c.band2), c.hit);
    }
}

} // namespace
