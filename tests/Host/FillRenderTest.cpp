// Gradient and tiled-bitmap fills of the renderer, pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "Host/HeadlessHost.h"

namespace {

using host::Bitmap;
using host::FillShape;
using host::Gradient;
using host::Shape;

// A frame is opaque black wherever nothing is drawn.
constexpr uint32_t kBlack = 0xFF000000;

// frame is null until render() runs and then keeps that picture, so a change to the stage needs
// another render() before the pixel reads can show it.
struct Fills : ::testing::Test {
    host::HeadlessHost h;
    std::unique_ptr<Bitmap> frame;

    void render() { frame = h.renderStage(); }
    // The pixels of one row or column, from (x, y) on.
    std::vector<uint32_t> row(int x, int y, int n) const {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(frame->getPixel32(x + i, y));
        return out;
    }
    std::vector<uint32_t> column(int x, int y, int n) const {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i)
            out.push_back(frame->getPixel32(x, y + i));
        return out;
    }
};

TEST_F(Fills, GradientRunsOverItsBoxAndPadsWithTheEndColours) {
    Shape s;
    s.x = 100;
    s.y = 10;
    // Red from 0 to 250 over a 5-pixel box starting 2 pixels into a 9-wide
    // rectangle: pixel centres sample 0.1, 0.3, ... of the way.
    Gradient across;
    // Pixel 2 has its centre at 2.5, which is (2.5 - 2) / 5 = 0.1 of the way: 0.1 * 250 = 25 =
    // 0x19. Pixels 0 and 1 take rgb1, pixels 7 and 8 take rgb2.
    across.rgb1 = 0x000000;
    across.rgb2 = 0xFA0000;
    across.boxX = 2;
    across.boxWidth = 5;
    s.graphics.fillGradient(0, 0, 9, 2, across);
    // Turned by a quarter turn: top to bottom over 4 rows, green 0 to 200
    // and blue 255 to 0.
    Gradient down;
    // The first row of the box samples (21.5 - 21) / 4 = 0.125: green is 0.125 * 200 = 25 = 0x19,
    // blue 0.875 * 255 = 223.1, rounded to 0xDF.
    down.rgb1 = 0x0000FF;
    down.rgb2 = 0x00C800;
    down.boxY = 21;
    down.boxHeight = 4;
    down.vertical = true;
    s.graphics.fillGradient(20, 20, 1, 7, down);
    h.stage().addChild(&s);
    render();
    EXPECT_EQ(row(99, 10, 11),
              (std::vector<uint32_t>{kBlack, 0xFF000000, 0xFF000000, 0xFF190000, 0xFF4B0000, 0xFF7D0000,
                                     0xFFAF0000, 0xFFE10000, 0xFFFA0000, 0xFFFA0000, kBlack}));
    EXPECT_EQ(row(99, 11, 11), row(99, 10, 11));
    EXPECT_EQ(frame->getPixel32(103, 12), kBlack);
    EXPECT_EQ(column(120, 29, 9),
              (std::vector<uint32_t>{kBlack, 0xFF0000FF, 0xFF0019DF, 0xFF004B9F, 0xFF007D60, 0xFF00AF20,
                                     0xFF00C800, 0xFF00C800, kBlack}));
}

TEST_F(Fills, GradientInsideAnEllipseAndWithoutLength) {
    Shape s;
    Gradient g;
    g.rgb1 = 0x0000FF;
    g.rgb2 = 0xFFFFFF;
    g.boxWidth = 10;
    s.graphics.fillGradient(0, 0, 10, 10, g, FillShape::Ellipse);
    Gradient flat;
    flat.rgb1 = 0xFF0000;
    flat.rgb2 = 0x00FF00;
    // No width is set, so there is no distance to divide by; the fill takes rgb2 throughout.
    flat.boxX = 20;
    s.graphics.fillGradient(20, 0, 3, 3, flat);
    h.stage().addChild(&s);
    render();
    EXPECT_EQ(frame->getPixel32(0, 0), kBlack) << "outside the ellipse";
    EXPECT_EQ(frame->getPixel32(9, 9), kBlack);
    // 255 * 0.15 = 38.25 gives 0x26 for red and green; blue is 0xFF in both end colours.
    EXPECT_EQ(frame->getPixel32(1, 5), 0xFF2626FF) << "t = 0.15";
    EXPECT_EQ(frame->getPixel32(5, 5), 0xFF8C8CFF) << "t = 0.55";
    EXPECT_EQ(row(20, 1, 4), (std::vector<uint32_t>{0xFF00FF00, 0xFF00FF00, 0xFF00FF00, kBlack}));
}

// 2 x 2 tile: red, green / blue, white.
std::unique_ptr<Bitmap> tile() {
    auto b = std::make_unique<Bitmap>(2, 2);
    b->setPixel32(0, 0, 0xFFFF0000);
    b->setPixel32(1, 0, 0xFF00FF00);
    b->setPixel32(0, 1, 0xFF0000FF);
    b->setPixel32(1, 1, 0xFFFFFFFF);
    return b;
}

TEST_F(Fills, TiledBitmapRepeatsFromItsOrigin) {
    auto t = tile();
    Shape s;
    s.x = 50;
    s.y = 40;
    // The tile's corner lies at x = 1, so the pattern also runs backwards to x = 0, which shows
    // tile column 1: green, red, green, red, green along the first row.
    s.graphics.fillBitmap(0, 0, 5, 3, t.get(), 1, 0);
    h.stage().addChild(&s);
    render();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(frame->getPixel32(50 + x, 40 + y), t->getPixel32((x + 1) % 2, y % 2)) << x << "," << y;
    EXPECT_EQ(frame->getPixel32(55, 40), kBlack);
    EXPECT_EQ(frame->getPixel32(50, 43), kBlack);
    EXPECT_EQ(frame->getPixel32(49, 40), kBlack);
}

TEST_F(Fills, TiledBitmapWithAlphaAndInAnEllipse) {
    auto t = tile();
    Shape s;
    // Over black, half of 255 is 127.5, which comes out as 0x80.
    s.graphics.fillBitmap(0, 0, 4, 2, t.get(), 0, 0, 0.5);
    s.graphics.fillBitmap(10, 0, 20, 20, t.get(), 10, 0, 1, FillShape::Ellipse);
    h.stage().addChild(&s);
    render();
    EXPECT_EQ(row(0, 0, 4), (std::vector<uint32_t>{0xFF800000, 0xFF008000, 0xFF800000, 0xFF008000}));
    EXPECT_EQ(frame->getPixel32(10, 0), kBlack);
    EXPECT_EQ(frame->getPixel32(20, 10), 0xFFFF0000);
    EXPECT_EQ(frame->getPixel32(21, 11), 0xFFFFFFFF);
}

TEST_F(Fills, TiledFillFollowsTheBitmapsPixels) {
    auto t = tile();
    Shape s;
    s.graphics.fillBitmap(0, 0, 4, 4, t.get());
    h.stage().addChild(&s);
    render();
    EXPECT_EQ(frame->getPixel32(2, 2), 0xFFFF0000);
    // The fill was recorded before this write and refers to the bitmap, so the next render must
    // show the new pixel without the fill being recorded again.
    t->setPixel32(0, 0, 0xFF123456);
    render();
    EXPECT_EQ(frame->getPixel32(2, 2), 0xFF123456);
    // Another bitmap after a clear; the first one may go.
    auto other = std::make_unique<Bitmap>(1, 1, 0xFF654321);
    // Clearing comes before the bitmap goes, since the recorded fill still points at it and a
    // later render would read freed memory.
    s.graphics.clear();
    t.reset();
    s.graphics.fillBitmap(0, 0, 4, 4, other.get());
    render();
    EXPECT_EQ(frame->getPixel32(3, 3), 0xFF654321);
    // An empty bitmap or none paints nothing.
    Bitmap empty(0, 3);
    // The height is 3, so a width of 0 alone must stop the fill: there is no column to repeat.
    s.graphics.fillBitmap(10, 0, 4, 4, &empty);
    s.graphics.fillBitmap(20, 0, 4, 4, nullptr);
    render();
    EXPECT_EQ(frame->getPixel32(11, 1), kBlack);
    EXPECT_EQ(frame->getPixel32(21, 1), kBlack);
}

} // namespace
