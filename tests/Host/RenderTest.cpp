/*
 * Builds small trees of shapes and bitmaps on a headless host, renders the stage into a frame and
 * checks single pixels or whole frames. The first tests pin down geometry, clipping, alpha and
 * scaling, with expected values worked out by hand. The later ones change a tree between renders,
 * because rasters kept from one render to the next must follow every change, and feed in values
 * such as NaN. Nodes are added by pointer and live in the test's own scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>

#include "Host/HeadlessHost.h"

namespace {

using host::Bitmap;
using host::BitmapNode;
using host::Container;
using host::Shape;

// Frame colours carry alpha in the top byte. The colours given to the drawing commands are plain
// RGB, with alpha as a separate argument.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;

// Channels may differ by tol (rounding of blends).
::testing::AssertionResult pixelNear(uint32_t actual, uint32_t expected, int tol) {
    // Compares alpha and the three colours one by one, since a difference of the whole numbers
    // would weigh the channels differently: with a tolerance of 1, 0xFF7F7F7F passes for
    // 0xFF808080.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = actual >> shift & 0xFF, e = expected >> shift & 0xFF;
        if (std::abs(a - e) > tol)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " != 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// Each render replaces the frame, and px reads the latest one, so a test has to render before it
// looks at pixels. A test that needs two frames must move the first one out.
struct Render : ::testing::Test {
    host::HeadlessHost h;
    std::unique_ptr<Bitmap> frame;

    void render() {
        frame = h.renderStage();
        ASSERT_EQ(frame->width(), host::kStageWidth);
        ASSERT_EQ(frame->height(), host::kStageHeight);
    }
    uint32_t px(int x, int y) const { return frame->getPixel32(x, y); }
    struct Expect {
        int x, y;
        uint32_t argb;
    };
    void expectPixels(std::initializer_list<Expect> points, int tol = 0) const {
        for (const Expect& p : points)
            EXPECT_TRUE(pixelNear(px(p.x, p.y), p.argb, tol)) << "at " << p.x << "," << p.y;
    }
};

TEST_F(Render, EmptyStageIsOpaqueBlack) {
    render();
    expectPixels({{0, 0, kBlack}, {1279, 719, kBlack}});
}

TEST_F(Render, RectFillAtPosition) {
    Shape s;
    s.x = 5;
    s.y = 6;
    s.graphics.fillRect(10, 20, 30, 40, 0xFF0000);
    h.stage().addChild(&s);
    render();
    // The node's position adds to the command's: the rectangle starts at 5 + 10 = 15 and 6 + 20 =
    // 26, and 30 by 40 pixels later the last ones covered are 44 and 65. The black points lie just
    // outside the edges.
    expectPixels({{15, 26, kRed},
                  {44, 65, kRed},
                  {14, 26, kBlack},
                  {15, 25, kBlack},
                  {45, 65, kBlack},
                  {44, 66, kBlack}});
}

TEST_F(Render, HalfTransparentFillOverWhite) {
    Shape white, fill, fadedNode;
    white.graphics.fillRect(0, 0, 40, 10, 0xFFFFFF);
    fill.graphics.fillRect(0, 0, 10, 10, 0x0000FF, 0.5);
    fadedNode.graphics.fillRect(20, 0, 10, 10, 0x0000FF);
    // Alpha on the node must give the same result as alpha on the command: half of the white
    // stays, 127.5 in red and green, which may round either way.
    fadedNode.alpha = 0.5;
    for (Shape* s : {&white, &fill, &fadedNode})
        h.stage().addChild(s);
    render();
    expectPixels({{5, 5, 0xFF8080FF}, {25, 5, 0xFF8080FF}, {15, 5, kWhite}}, 1);
}

TEST_F(Render, ClipInLocalCoordinates) {
    Container box;
    box.x = 100;
    box.y = 100;
    // The clip moves with its node: 100 + 2 = 102 is the first column shown and 105 the last,
    // though the child's fill reaches from 100 to 109.
    box.clip = host::ClipRect{2, 2, 4, 4};
    Shape s;
    s.graphics.fillRect(0, 0, 10, 10, 0xFFFFFF);
    box.addChild(&s);
    Shape own;
    own.x = 200;
    own.scaleX = 2;
    // The node's scale applies to its own clip too: 3 units wide at scale 2 shows columns 200 to
    // 205, and 1 unit high shows row 0 only.
    own.clip = host::ClipRect{0, 0, 3, 1};
    own.graphics.fillRect(0, 0, 10, 10, 0xFFFFFF);
    h.stage().addChild(&box);
    h.stage().addChild(&own);
    render();
    expectPixels({{101, 101, kBlack},
                  {102, 102, kWhite},
                  {105, 105, kWhite},
                  {106, 105, kBlack},
                  {105, 106, kBlack},
                  {205, 0, kWhite},
                  {206, 0, kBlack},
                  {200, 1, kBlack}});
}

// 3 x 2 test picture: distinct opaque colours, one transparent pixel and
// one half-transparent white.
std::unique_ptr<Bitmap> picture() {
    auto b = std::make_unique<Bitmap>(3, 2);
    // The transparent pixel is white underneath, so its colour would show at once if alpha were
    // ignored.
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00FFFFFF, 0x80FFFFFF, 0xFF123456};
    for (int i = 0; i < 6; ++i)
        b->setPixel32(i % 3, i / 3, colours[i]);
    return b;
}

TEST_F(Render, BitmapAtHotSpotOffset) {
    auto bitmap = picture();
    Container item;
    item.x = 200;
    item.y = 100;
    BitmapNode node(bitmap.get());
    // The picture's corner lands at 200 - 1 = 199 and 100 - 2 = 98, so the item's position falls
    // on the picture's pixel (1, 2) counted from that corner, just below its last row.
    node.x = -1;
    node.y = -2;
    item.addChild(&node);
    h.stage().addChild(&item);
    render();
    expectPixels({{199, 98, 0xFFFF0000},
                  {200, 98, 0xFF00FF00},
                  {201, 98, 0xFF0000FF},
                  {199, 99, kBlack},
                  {200, 99, 0xFF808080},
                  {201, 99, 0xFF123456},
                  {198, 98, kBlack},
                  {202, 98, kBlack},
                  {199, 97, kBlack},
                  {199, 100, kBlack}},
                 1);
}

TEST_F(Render, BitmapRotatedQuarterTurnClockwise) {
    auto bitmap = picture();
    BitmapNode node(bitmap.get());
    node.x = 300;
    node.y = 300;
    node.rotation = 90;
    h.stage().addChild(&node);
    render();
    // Bitmap pixel (i, j) lands on (299 - j, 300 + i).
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            uint32_t p = bitmap->getPixel32(i, j);
            // What each pixel becomes over the black stage: the transparent one leaves black, and
            // white at alpha 0x80 gives the grey 0x80.
            uint32_t expected = p >> 24 == 0 ? kBlack : p >> 24 == 0x80 ? 0xFF808080 : p;
            // With y pointing down, a turn of 90 sends the picture's rows downwards and its
            // columns to the left of the origin. Pixel (2, 1), for example, lands on (298, 302).
            EXPECT_TRUE(pixelNear(px(299 - j, 300 + i), expected, 1)) << i << "," << j;
        }
    expectPixels({{300, 300, kBlack}, {299, 299, kBlack}, {297, 300, kBlack}, {299, 303, kBlack}});
}

TEST_F(Render, ScaledBitmapNearestAndSmoothed) {
    Bitmap bitmap(2, 2);
    bitmap.setPixel32(0, 0, 0xFFFF0000);
    bitmap.setPixel32(1, 0, 0xFF00FF00);
    bitmap.setPixel32(0, 1, 0xFF0000FF);
    bitmap.setPixel32(1, 1, 0xFFFFFFFF);
    BitmapNode sharp(&bitmap), smooth(&bitmap);
    sharp.x = 50;
    sharp.y = 50;
    sharp.scaleX = 3;
    sharp.scaleY = 2;
    smooth.x = 100;
    smooth.scaleX = smooth.scaleY = 10;
    smooth.smoothing = true;
    h.stage().addChild(&sharp);
    h.stage().addChild(&smooth);
    render();
    // Without smoothing each source pixel becomes a sharp block 3 wide and 2 high: column 4 shows
    // source column 1, since 4 / 3 = 1. The match is exact, with no tolerance.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(px(50 + x, 50 + y), bitmap.getPixel32(x / 3, y / 2)) << x << "," << y;
    expectPixels({{56, 50, kBlack}, {50, 54, kBlack}});
    // Bilinear: halfway between red and green along the top row.
    uint32_t mid = px(110, 2);
    EXPECT_GT(mid >> 16 & 0xFF, 0x40u);
    EXPECT_GT(mid >> 8 & 0xFF, 0x40u);
}

TEST_F(Render, HiddenSubtreeIsSkipped) {
    Container outer, inner;
    Shape s;
    s.graphics.fillRect(0, 0, 10, 10, 0xFFFFFF);
    inner.addChild(&s);
    outer.addChild(&inner);
    h.stage().addChild(&outer);
    // Only the inner node is hidden. The shape below it keeps its own visible flag, so the
    // renderer has to stop at the hidden parent.
    inner.visible = false;
    render();
    expectPixels({{5, 5, kBlack}});
    inner.visible = true;
    render();
    expectPixels({{5, 5, kWhite}});
}

TEST_F(Render, AlphaMultipliesDownTheTree) {
    Container outer, inner;
    outer.alpha = 0.5;
    inner.alpha = 0.5;
    Shape s;
    s.graphics.fillRect(0, 0, 10, 10, 0xFFFFFF);
    inner.addChild(&s);
    outer.addChild(&inner);
    h.stage().addChild(&outer);
    render();
    // 255 * 0.5 * 0.5 is about 64, which is 0x40.
    expectPixels({{5, 5, 0xFF404040}}, 1);
}

TEST_F(Render, TranslucentContainerBlendsOverlappingChildrenOnce) {
    Container group;
    group.alpha = 0.5;
    Shape left, right;
    left.graphics.fillRect(0, 0, 20, 10, 0xFFFFFF);
    right.graphics.fillRect(10, 0, 20, 10, 0xFFFFFF);
    right.alpha = 0.5; // inside the group: its own alpha still applies
    Shape overlapping; // several commands of one translucent shape: one picture too
    overlapping.y = 20;
    overlapping.alpha = 0.5;
    overlapping.graphics.fillRect(0, 0, 20, 10, 0xFFFFFF);
    overlapping.graphics.fillRect(10, 0, 20, 10, 0xFFFFFF);
    group.addChild(&left);
    group.addChild(&right);
    h.stage().addChild(&group);
    h.stage().addChild(&overlapping);
    render();
    // The group is put together first and faded as a whole. At x = 15 the opaque child is already
    // white, so the group's alpha gives 0x80. Fading the children one by one would add a second
    // layer and come out near 0x9F. At x = 25 only the half-transparent child is there: 0.5 * 0.5
    // gives 0x40.
    expectPixels({{5, 5, 0xFF808080},
                  {15, 5, 0xFF808080},
                  {25, 5, 0xFF404040},
                  {5, 25, 0xFF808080},
                  {15, 25, 0xFF808080},
                  {25, 25, 0xFF808080}},
                 1);
    overlapping.x = 0.5; // off the pixel grid: drawn directly, same rule
    render();
    expectPixels({{15, 25, 0xFF808080}}, 1);
}

TEST_F(Render, EllipseAndButtCappedLine) {
    Shape s;
    s.x = 400;
    s.y = 400;
    // The four numbers are the box around the ellipse, not a centre and radii: the box spans 400
    // to 420 by 400 to 410. Its middle is green and its corners stay black.
    s.graphics.fillEllipse(0, 0, 20, 10, 0x00FF00);
    // Two thick around y = 410 fills rows 409 and 410. Butt caps end the line exactly at its end
    // points, so columns 499 and 510 stay black.
    s.graphics.line(100, 10, 110, 10, 2, 0xFFFFFF);
    // One thick around y = 430 reaches from 429.5 to 430.5. Half coverage times alpha 0.5 leaves a
    // quarter of white, 0x40, in each row.
    s.graphics.line(100, 30, 110, 30, 1, 0xFFFFFF, 0.5);
    h.stage().addChild(&s);
    render();
    expectPixels({{410, 405, 0xFF00FF00},
                  {401, 405, 0xFF00FF00},
                  {400, 400, kBlack},
                  {419, 409, kBlack},
                  {500, 409, kWhite},
                  {509, 410, kWhite},
                  {499, 410, kBlack},
                  {510, 410, kBlack},
                  {505, 408, kBlack},
                  {505, 411, kBlack}});
    // A one-pixel line on a pixel boundary covers two rows by half.
    expectPixels({{505, 429, 0xFF404040}, {505, 430, 0xFF404040}}, 1);
}

TEST_F(Render, ShapeRasterFollowsChanges) {
    Shape s;
    s.x = 10;
    s.y = 10;
    s.graphics.fillRect(0, 0, 5, 5, 0xFF0000);
    h.stage().addChild(&s);
    render();
    expectPixels({{12, 12, kRed}, {62, 62, kBlack}});
    s.graphics.fillRect(50, 50, 5, 5, 0xFFFFFF); // outside the first bounds
    render();
    expectPixels({{12, 12, kRed}, {62, 62, kWhite}});
    s.graphics.fillRect(1, 1, 2, 2, 0xFFFFFF); // inside them
    render();
    // The new square covers 11 and 12 on both axes, so the red at (10, 10) shows that the earlier
    // commands are still there.
    expectPixels({{12, 12, kWhite}, {10, 10, kRed}});
    s.x = s.y = 20; // moved: the same raster, elsewhere
    render();
    expectPixels({{22, 22, kWhite}, {20, 20, kRed}, {12, 12, kBlack}});
    // Three commands are replaced by four, so the growing count alone would look like one command
    // added. A raster that only gained the fourth would keep the old red and white.
    s.graphics.clear(); // then more commands than before: still no trace of the old
    for (int i = 0; i < 4; ++i)
        s.graphics.fillRect(0, 0, 1, 1, 0x00FF00);
    render();
    expectPixels({{20, 20, 0xFF00FF00}, {22, 22, kBlack}, {72, 72, kBlack}});
}

TEST_F(Render, ReplacedGraphicsIsNotTakenForTheOld) {
    Shape s;
    s.graphics.fillRect(0, 0, 5, 5, 0xFF0000);
    h.stage().addChild(&s);
    render();
    host::Graphics other;
    other.fillRect(0, 0, 5, 5, 0xFFFFFF); // same version and count as the old
    s.graphics = other;
    render();
    expectPixels({{2, 2, kWhite}});
}

// A ring of many overlapping translucent strokes, grown in steps: what the
// cached raster gains step by step must equal drawing it all at once.
void addArc(host::Graphics& g, double from, double to) {
    // At this radius a step of 0.001 moves the line by about a tenth of a pixel, so every pixel
    // gets many partly covering strokes. Their rounding adds up, and any stroke that is skipped,
    // repeated or drawn out of order is likely to change the result.
    for (double a = from; a <= to; a += 0.001) {
        // The sine is negated because y points down, so growing angles run anticlockwise on
        // screen.
        double c = std::cos(a), s = -std::sin(a);
        g.line(98 * c, 98 * s, 105 * c, 105 * s, 1, 0xFF0000);
        g.line(106 * c, 106 * s, 107 * c, 107 * s, 1, 0xFF0000, 0.4);
    }
}

TEST_F(Render, GrowingShapeMatchesShapeDrawnAtOnce) {
    Shape grown;
    grown.x = 640;
    grown.y = 360;
    h.stage().addChild(&grown);
    const double pi = std::numbers::pi;
    // Five bounds make four arcs that together close a full turn, from the bottom of the ring
    // round to the bottom again.
    double steps[] = {-pi / 2, -pi / 3, 0.5, 2.0, 3 * pi / 2};
    for (int i = 0; i + 1 < 5; ++i) {
        addArc(grown.graphics, steps[i], steps[i + 1]);
        render();
    }
    // A second host has no raster from the earlier steps, so it must draw the copied commands all
    // at once.
    host::HeadlessHost fresh;
    Shape once;
    once.x = 640;
    once.y = 360;
    once.graphics = grown.graphics;
    fresh.stage().addChild(&once);
    auto expected = fresh.renderStage();
    EXPECT_EQ(frame->pixels(), expected->pixels());
    // This point lies on the strokes at the bottom of the ring, between radius 98 and 105. It
    // rules out two empty frames that merely agree.
    EXPECT_NE(px(640, 360 + 100), kBlack);
    // Nothing was added since the last render. Drawing the newest strokes again would darken or
    // brighten their soft edges and break the equality.
    render();
    EXPECT_EQ(frame->pixels(), expected->pixels());
}

TEST_F(Render, BitmapCacheFollowsPixelsAndIdentity) {
    auto bitmap = std::make_unique<Bitmap>(2, 2, 0xFFFF0000);
    BitmapNode node(bitmap.get());
    h.stage().addChild(&node);
    render();
    expectPixels({{0, 0, kRed}});
    bitmap->setPixel32(0, 0, 0xFF00FF00);
    render();
    expectPixels({{0, 0, 0xFF00FF00}, {1, 1, kRed}});
    // The pixel is written through the returned reference, after mutablePixels itself has
    // finished, and the next render must still pick it up. Index 3 is row 1, column 1 of the 2 by
    // 2 picture.
    bitmap->mutablePixels()[3] = 0xFF0000FF;
    render();
    expectPixels({{1, 1, 0xFF0000FF}});
    // A new bitmap, possibly at the old address, with the same version.
    bitmap = std::make_unique<Bitmap>(2, 2, 0xFFFFFFFF);
    // These two writes change no colour. They stand for the two changes made to the first bitmap,
    // so that the change counts match.
    bitmap->setPixel32(0, 0, 0xFFFFFFFF);
    bitmap->setPixel32(0, 0, 0xFFFFFFFF);
    // The node holds a plain pointer and the old bitmap ended with the assignment above, so the
    // pointer has to be renewed before the next render.
    node.bitmap = bitmap.get();
    render();
    expectPixels({{0, 0, kWhite}, {1, 1, kWhite}});
}

TEST_F(Render, BadValuesDrawNothingAndSpoilNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Shape zeroScale, nanX, infRotation, badClip, badCommands, good;
    zeroScale.scaleY = 0;
    nanX.x = nan;
    infRotation.rotation = inf;
    badClip.clip = host::ClipRect{0, 0, nan, 10};
    // Each of these would paint (5, 5) white if its bad value were ignored, which is why that
    // pixel is checked.
    for (Shape* s : {&zeroScale, &nanX, &infRotation, &badClip}) {
        s->graphics.fillRect(0, 0, 10, 10, 0xFFFFFF);
        h.stage().addChild(s);
    }
    badCommands.x = 0.25; // drawn directly
    badCommands.graphics.fillEllipse(0, 0, 0, 10, 0xFFFFFF);
    badCommands.graphics.fillRect(0, 0, inf, 10, 0xFFFFFF);
    badCommands.graphics.line(0, 0, nan, 5, 1, 0xFFFFFF);
    badCommands.graphics.line(0, 0, 5, 5, -2, 0xFFFFFF);
    h.stage().addChild(&badCommands);
    // Added after the bad nodes, so it also shows that a bad transform or clip doesn't carry over
    // to what is drawn next.
    good.x = 20;
    good.graphics.fillRect(0, 0, 5, 5, 0xFF0000);
    h.stage().addChild(&good);
    BitmapNode noBitmap;
    h.stage().addChild(&noBitmap);
    render();
    expectPixels({{5, 5, kBlack}, {22, 2, kRed}});
    // The second render goes over whatever the first one kept, and must still draw the good shape.
    render();
    expectPixels({{22, 2, kRed}});
}

// Each spoiled picture in a moved layer leaves the frame as the plain one
// beside it draws it alone.
TEST_F(Render, PicturesWithBadValuesDrawNothing) {
    // These have to be constexpr: the lambdas below capture nothing, so that they convert to plain
    // function pointers, and can use local values only if those are compile-time constants.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        void (*spoil)(BitmapNode&);
    } cases[] = {
        {"hidden", [](BitmapNode& n) { n.visible = false; }},
        {"x not a number", [](BitmapNode& n) { n.x = nan; }},
        {"y infinite", [](BitmapNode& n) { n.y = inf; }},
        {"alpha infinite", [](BitmapNode& n) { n.alpha = inf; }},
        {"alpha not a number", [](BitmapNode& n) { n.alpha = nan; }},
        {"alpha 0", [](BitmapNode& n) { n.alpha = 0; }},
        {"x scale 0", [](BitmapNode& n) { n.scaleX = 0; }},
        {"rotation infinite", [](BitmapNode& n) { n.rotation = inf; }},
        {"clip not a number", [](BitmapNode& n) { n.clip = host::ClipRect{0, 0, nan, 2}; }},
    };
    auto bitmap = picture();
    Container layer;
    layer.x = 4;
    layer.y = 7;
    BitmapNode plain(bitmap.get());
    plain.x = 30;
    layer.addChild(&plain);
    h.stage().addChild(&layer);
    render();
    // The frame with the plain picture alone is the measure for every case. The comparison covers
    // the whole frame, so a stray pixel anywhere fails it.
    const std::vector<uint32_t> alone = frame->pixels();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapNode spoiled(bitmap.get());
        spoiled.x = 10;
        // Runs after x is set, so a case that spoils x isn't overwritten. At 10 the picture would
        // show well clear of the plain one at 30.
        c.spoil(spoiled);
        layer.addChild(&spoiled);
        render();
        EXPECT_EQ(frame->pixels(), alone);
        // The node ends with this pass of the loop while the layer lives on, so it must be taken
        // out before the next one.
        layer.removeChild(&spoiled);
    }
}

TEST_F(Render, SameTreeSamePixels) {
    Shape ring;
    // Fractional positions, a rotation and smoothing make nearly every pixel a rounded blend,
    // where a second render that took another path would be likely to differ.
    ring.x = 300.5;
    ring.y = 200.25;
    ring.rotation = 10;
    addArc(ring.graphics, 0, 2);
    auto bitmap = picture();
    BitmapNode node(bitmap.get());
    node.x = 10.3;
    node.scaleX = 7.5;
    node.smoothing = true;
    h.stage().addChild(&ring);
    h.stage().addChild(&node);
    render();
    // Has to come before the second render, which replaces the frame.
    auto first = std::move(frame);
    render();
    EXPECT_EQ(first->pixels(), frame->pixels());
}

} // namespace
