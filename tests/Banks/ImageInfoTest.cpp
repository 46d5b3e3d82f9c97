// Size, hot spot and action point of a picture after scaling and rotation.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Banks/CImageBank.h"

namespace {

// Size, hot spot and action point in one value, so that a single comparison checks all six numbers
// and the stream operator prints them when it fails.
struct Box {
    int w, h, hx, hy, ax, ay;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << b.w << "x" << b.h << " hot spot (" << b.hx << ", " << b.hy << ") action point (" << b.ax
             << ", " << b.ay << ")";
}

// Scaling by 1 and turning by 90 takes an offset (x, y) from the hot spot to (y, -x). With the hot
// spot at the corner of a 10 x 20 picture, the action point (10, 0) goes to (0, -10) and the box
// spans x 0 to 20 and y -10 to 0. Measured from the new top left corner, the hot spot is (0, 10)
// and the action point (0, 0).
TEST(ImageInfo, ScaleThenRotateAboutTheHotSpot) {
    struct Case {
        Box picture;
        double angle, scaleX, scaleY;
        Box expected;
    } cases[] = {
        {{10, 20, 3, 4, 6, 7}, 0, 1, 1, {10, 20, 3, 4, 6, 7}},
        {{10, 20, 0, 0, 10, 0}, 90, 1, 1, {20, 10, 0, 10, 0, 0}},
        {{10, 20, 3, 4, 0, 0}, 180, 1, 1, {10, 20, 7, 16, 10, 20}},
        {{10, 20, 3, 4, 0, 0}, 270, 1, 1, {20, 10, 16, 3, 20, 0}},
        {{10, 10, 5, 5, 10, 5}, 45, 1, 1, {14, 14, 7, 7, 10, 3}},
        {{10, 20, 3, 4, 6, 7}, 360, 1, 1, {10, 20, 3, 4, 6, 7}},
        // Truncated scaling: 5 x 0.5 is 2, 3 x 0.5 is 1.
        {{5, 4, 3, 2, 4, 1}, 0, 0.5, 1, {2, 4, 1, 2, 2, 1}},
        {{10, 20, 3, 4, 6, 7}, 0, 2, 2, {20, 40, 6, 8, 12, 14}},
        {{10, 20, 3, 4, 6, 7}, 0, 1, 0.5, {10, 10, 3, 2, 6, 3}},
        // Scaling comes first and the rotation uses its truncated values.
        {{10, 20, 0, 0, 10, 0}, 90, 2, 2, {40, 20, 0, 20, 0, 0}},
        {{5, 5, 3, 3, 0, 0}, 90, 0.5, 0.5, {2, 2, 1, 1, 0, 2}},
    };
    for (const auto& c : cases) {
        writer::AppDesc d;
        writer::ImageDesc img;
        img.width = c.picture.w;
        img.height = c.picture.h;
        img.xSpot = c.picture.hx;
        img.ySpot = c.picture.hy;
        img.xAP = c.picture.ax;
        img.yAP = c.picture.ay;
        d.images = {img};
        auto app = apptest::loadApp(d);
        CImageBank& bank = *app->imageBank;
        bank.enumerate(0);
        bank.load(*app->file);
        // The angle is in degrees. In the last case 5 x 5 is first cut to 2 x 2 and the hot spot
        // (3, 3) to (1, 1); only then does the turn move the action point from (0, 0) to (0, 2).
        auto info = bank.getImageInfoEx(0, c.angle, c.scaleX, c.scaleY);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ((Box{info->width, info->height, info->xSpot, info->ySpot, info->xAP, info->yAP}),
                  c.expected)
            << "angle " << c.angle << " scale " << c.scaleX << ", " << c.scaleY;
        // The answer carries measurements without pixels and is an object apart from the bank's
        // own picture.
        EXPECT_EQ(info->img, nullptr);
        EXPECT_EQ(info->handle, 0);
        EXPECT_NE(info.get(), bank.getImageFromHandle(0));
    }
}

TEST(ImageInfo, NoPictureNoAnswer) {
    writer::AppDesc d;
    d.images.resize(2);
    d.images[1].handle = 1;
    auto app = apptest::loadApp(d);
    CImageBank& bank = *app->imageBank;
    bank.enumerate(0);
    bank.load(*app->file);
    // Picture 1 is in the file but was not enumerated, 2 is past the last picture and -1 is
    // negative; each gives null.
    for (int h : {1, 2, -1})
        EXPECT_EQ(bank.getImageInfoEx(h, 0, 1, 1), nullptr) << h;
}

TEST(ImageInfo, RotateRectWithoutPointsTurnsAboutTheCorner) {
    // The rectangle is changed in place, and either point may be null. Without a hot spot the
    // result starts at (0, 0) again, with its sides exchanged.
    CRect rc(0, 0, 10, 20);
    CImageBank::doRotateRect(rc, nullptr, nullptr, 90);
    EXPECT_EQ(rc, CRect(0, 0, 20, 10));
    // Extreme scales are clamped to the int range rather than overflowing.
    CRect huge(0, 0, 2147483647, 2147483647);
    // A square of side 2147483647 turned by 45 degrees needs a box about 3.04 billion wide, more
    // than an int holds.
    CPoint hs{-2147483647, 0};
    CImageBank::doRotateRect(huge, &hs, nullptr, 45);
    EXPECT_EQ(huge.right, 2147483647);
}

} // namespace
