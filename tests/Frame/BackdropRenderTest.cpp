// What the playfield shows at frame start, pixel by pixel: each fill kind of
// the quick backdrops with their borders and lines, image backdrops, the
// definitions' and the layers' inks, hidden layers and the layer order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Frame/CLayer.h"
#include "OI/COCQBackdrop.h"
#include "PlayfieldFixture.h"
#include "Sprites/CRSpr.h"

using playfield::near;
using playfield::Played;
using playfield::Scene;
using writer::QuickBackdropDesc;

namespace {

// The background of a default Scene, so a probe with this colour means that nothing was drawn
// there. It has to match the fixture's default.
constexpr uint32_t kBack = 0x204060;

// The colour has no alpha byte, unlike the 0xAARRGGBB pixels given to Scene::image.
struct Probe {
    int x, y;
    uint32_t rgb;
};

// Border, image and flags keep their defaults; the cases that need them set them on the result.
QuickBackdropDesc box(int w, int h, int shape, int fill, uint32_t colour1 = 0, uint32_t colour2 = 0) {
    QuickBackdropDesc q;
    q.width = w;
    q.height = h;
    q.shape = shape;
    q.fillType = fill;
    q.colour1 = colour1;
    q.colour2 = colour2;
    return q;
}

constexpr int RECT = COCQBackdrop::SHAPE_RECTANGLE;
constexpr int ELLIPSE = COCQBackdrop::SHAPE_ELLIPSE;
constexpr int LINE = COCQBackdrop::SHAPE_LINE;

struct FillCase {
    std::string name;
    QuickBackdropDesc q;
    // Coordinates may be negative or lie past the size, to check that nothing is drawn outside the
    // box.
    std::vector<Probe> probes; // relative to the backdrop's top-left corner
};

std::vector<FillCase> fillCases() {
    std::vector<FillCase> cases;
    // The box is 10 x 6, so (9, 5) is its last pixel, and (10, 5) and (9, 6) are the first ones
    // beyond it.
    cases.push_back({"solid rectangle covers its box and no more",
                     box(10, 6, RECT, COCQBackdrop::FILLTYPE_SOLID, 0xFF8000),
                     {{0, 0, 0xFF8000}, {9, 5, 0xFF8000}, {10, 5, kBack}, {9, 6, kBack}, {-1, 0, kBack}}});
    // The radius is 6 around (6, 6). The centre of pixel (1, 6) lies about 4.5 away and is filled,
    // while that of (0, 0) lies about 7.8 away and is not.
    cases.push_back({"solid ellipse leaves the corners",
                     box(12, 12, ELLIPSE, COCQBackdrop::FILLTYPE_SOLID, 0x00FF00),
                     {{6, 6, 0x00FF00}, {1, 6, 0x00FF00}, {0, 0, kBack}, {11, 11, kBack}}});
    // Pixel centres sample the gradient at 0.05, 0.15, ... of its length.
    auto across = box(10, 2, RECT, COCQBackdrop::FILLTYPE_GRADIENT, 0x000000, 0xC80000);
    // The red end is 0xC8, or 200: pixel 0 gives 200 x 0.05 = 10 (0x0A), pixel 5 gives 200 x 0.55
    // = 110 (0x6E) and pixel 9 gives 190 (0xBE). Probes in both rows show that y plays no part.
    cases.push_back(
        {"gradient runs left to right",
         across,
         {{0, 0, 0x0A0000}, {1, 1, 0x1E0000}, {5, 0, 0x6E0000}, {9, 1, 0xBE0000}, {10, 0, kBack}}});
    auto down = box(2, 10, RECT, COCQBackdrop::FILLTYPE_GRADIENT, 0x0000C8, 0x000000);
    // A non-zero flag turns the gradient downwards. Blue falls from 200 here, so row 4 gives 200 x
    // 0.55 = 110, or 0x6E.
    down.gradientFlags = 1;
    cases.push_back({"vertical gradient runs top to bottom",
                     down,
                     {{0, 0, 0x0000BE}, {1, 4, 0x00006E}, {0, 9, 0x00000A}}});
    auto motif = box(6, 4, RECT, COCQBackdrop::FILLTYPE_MOTIF);
    motif.image = 0; // the 2 x 2 tile of the scene
    // The tile repeats every two pixels: (4, 2) falls on its pixel (0, 0), red, and (5, 3) on its
    // pixel (1, 1), white.
    cases.push_back({"motif repeats its image from the top-left corner",
                     motif,
                     {{0, 0, 0xFF0000},
                      {1, 0, 0x00FF00},
                      {0, 1, 0x0000FF},
                      {1, 1, 0xFFFFFF},
                      {4, 2, 0xFF0000},
                      {5, 3, 0xFFFFFF},
                      {6, 0, kBack}}});
    auto bordered = box(8, 6, RECT, COCQBackdrop::FILLTYPE_SOLID, 0x00FF00);
    bordered.borderSize = 2;
    bordered.borderColour = 0xFF00FF;
    // A border of 2 on an 8 x 6 box takes columns 0, 1, 6 and 7 and rows 0, 1, 4 and 5. The fill
    // is left with x 2 to 5 and y 2 to 3.
    cases.push_back({"border outlines the rectangle inwards",
                     bordered,
                     {{0, 0, 0xFF00FF},
                      {7, 5, 0xFF00FF},
                      {1, 1, 0xFF00FF},
                      {6, 4, 0xFF00FF},
                      {2, 2, 0x00FF00},
                      {5, 3, 0x00FF00},
                      {3, 0, 0xFF00FF},
                      {0, 3, 0xFF00FF}}});
    auto empty = box(6, 6, RECT, COCQBackdrop::FILLTYPE_NONE);
    // The border size is left alone and the colour alone is set, yet an outline appears. The probe
    // at (1, 1) shows that it is one pixel wide.
    empty.borderColour = 0xFFFF00;
    cases.push_back({"no fill and no border gets a one-pixel border",
                     empty,
                     {{0, 0, 0xFFFF00}, {5, 5, 0xFFFF00}, {3, 0, 0xFFFF00}, {1, 1, kBack}, {3, 3, kBack}}});
    auto ring = box(11, 11, ELLIPSE, COCQBackdrop::FILLTYPE_SOLID, 0x0000FF);
    ring.borderSize = 1;
    ring.borderColour = 0xFFFFFF;
    // The clear corners show that the border is not drawn around the bounding box.
    cases.push_back(
        {"ellipse border follows the ellipse", ring, {{5, 5, 0x0000FF}, {0, 0, kBack}, {10, 0, kBack}}});
    // A height of 0 makes the line horizontal. Its thickness of 2 is centred on y 0, so it covers
    // rows -1 and 0 and leaves row 1 clear. Its colour is the border's, not the fill's.
    auto flat = box(10, 0, LINE, COCQBackdrop::FILLTYPE_SOLID);
    flat.borderSize = 2;
    flat.borderColour = 0xFFFFFF;
    cases.push_back({"line takes the border as thickness",
                     flat,
                     {{5, 0, 0xFFFFFF}, {5, -1, 0xFFFFFF}, {5, 1, kBack}, {11, 0, kBack}}});
    return cases;
}

TEST(BackdropRender, QuickBackdropFills) {
    for (const auto& c : fillCases()) {
        SCOPED_TRACE(c.name);
        Scene s;
        // This must stay the first image of the scene, because the motif case refers to it as
        // image 0.
        s.image(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
        // Placed away from the frame's edges so that probes at -1 still fall inside the window.
        s.place(s.quick(c.q), 20, 10);
        // The scene must be complete by now, since Played is built from it and shows the frame's
        // start.
        Played p(s);
        for (const Probe& pr : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << pr.x << ", " << pr.y);
            EXPECT_EQ(p.pixel(20 + pr.x, 10 + pr.y), pr.rgb);
        }
    }
}

TEST(BackdropRender, LineRunsByItsFlags) {
    struct Case {
        int flags;
        // One flag alone gives the diagonal from top right to bottom left. Both together give the
        // unflagged diagonal again, so that case lights (8, 8) and leaves (1, 8) dark.
        Probe lit, dark;
    } cases[] = {
        {0, {1, 1, 0xFFFFFF}, {8, 1, kBack}},
        {COCQBackdrop::LINEF_INVX, {8, 1, 0xFFFFFF}, {1, 1, kBack}},
        {COCQBackdrop::LINEF_INVY, {1, 8, 0xFFFFFF}, {1, 1, kBack}},
        {COCQBackdrop::LINEF_INVX | COCQBackdrop::LINEF_INVY, {8, 8, 0xFFFFFF}, {1, 8, kBack}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto q = box(10, 10, LINE, COCQBackdrop::FILLTYPE_SOLID);
        // Thick enough to cover the probed pixels whole, so their colour can be compared exactly.
        q.borderSize = 3;
        q.borderColour = 0xFFFFFF;
        q.lineFlags = c.flags;
        Scene s;
        s.place(s.quick(q), 20, 10);
        Played p(s);
        EXPECT_EQ(p.pixel(20 + c.lit.x, 10 + c.lit.y), c.lit.rgb);
        EXPECT_EQ(p.pixel(20 + c.dark.x, 10 + c.dark.y), c.dark.rgb);
    }
}

TEST(BackdropRender, ImageBackdropShowsItsPixelsAtItsCorner) {
    Scene s;
    // The hot spot is not applied to a backdrop.
    const int img =
        s.image(3, 2, {0xFFFF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000}, 2, 1);
    // With its hot spot of (2, 1) applied, the image would start at (28, 19) instead of (30, 20).
    s.place(s.backdrop({0, 0, 0, 0, img}), 30, 20);
    Played p(s);
    EXPECT_EQ(p.pixel(30, 20), 0xFF0000u);
    EXPECT_EQ(p.pixel(31, 20), kBack); // transparent pixel
    EXPECT_EQ(p.pixel(32, 20), 0x00FF00u);
    EXPECT_EQ(p.pixel(30, 21), 0x0000FFu);
    // Opaque black is drawn while the zero pixel above is not: alpha decides, not the colour.
    EXPECT_EQ(p.pixel(32, 21), 0x000000u);
    EXPECT_EQ(p.pixel(33, 21), kBack);
    EXPECT_EQ(p.pixel(30, 22), kBack);
}

TEST(BackdropRender, AWindowLargerThanTheFrameShowsWhatLiesBesideIt) {
    // A 64 x 48 frame centred in a 128 x 96 window, at (32, 24).
    Scene s;
    // The window is set on the header before the scene is played; the frame keeps its own size.
    s.d.header->windowWidth = 128;
    s.d.header->windowHeight = 96;
    const int red = s.backdrop({0, 0, 0, 0, s.image(10, 10, 0xFF0000)});
    s.place(red, -20, 0);  // left of the frame, inside the window
    s.place(red, 100, 30); // right of the window
    Played p(s);
    // Pixels are read in window coordinates: x is 32 - 20 = 12 and y is 24 + 0. The 10 x 10 image
    // ends at (21, 33), checked next.
    EXPECT_EQ(p.pixel(12, 24), 0xFF0000u);
    EXPECT_EQ(p.pixel(21, 33), 0xFF0000u);
    // The second copy would start at 32 + 100 = 132 and 24 + 30 = 54, past the window's width of
    // 128. Its first and last pixels are probed.
    EXPECT_NE(p.pixel(132, 54), 0xFF0000u); // beyond the window
    EXPECT_NE(p.pixel(141, 63), 0xFF0000u);
}

// Blended backdrops on a black frame: a quick backdrop's colours carry the
// blend and the item's opacity takes it again; an image backdrop's only once.
TEST(BackdropRender, DefinitionInks) {
    struct Case {
        std::string name;
        bool quick;
        int ink, param;
        // Blend 64 halves a colour each time it is applied. Red 0xC0 becomes 0x60 on the image,
        // and 0x30 on the quick backdrop, where it is applied twice. Invert takes each channel
        // from 0xFF, so 0xC0 becomes 0x3F.
        uint32_t expected;
    } cases[] = {
        {"quick, copy", true, CRSpr::BOP_COPY, 0, 0xC08040},
        {"quick, blend 64 shows at a quarter", true, CRSpr::BOP_BLEND, 64, 0x302010},
        {"image, blend 64 shows at a half", false, CRSpr::BOP_BLEND, 64, 0x604020},
        {"image, invert", false, CRSpr::BOP_INVERT, 0, 0x3F7FBF},
        {"quick, red filter", true, CRSpr::BOP_RGBAFILTER, static_cast<int>(0xFFFF0000u), 0xC00000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On black, a blended pixel is simply the colour times its opacity, with nothing added
        // from behind.
        Scene s(64, 48, 0x000000);
        const int img = s.image(4, 4, 0xC08040);
        const int oi = c.quick
                           ? s.quick(box(4, 4, RECT, COCQBackdrop::FILLTYPE_SOLID, 0xC08040), c.ink, c.param)
                           : s.backdrop({0, 0, 0, 0, img}, c.ink, c.param);
        s.place(oi, 8, 8);
        Played p(s);
        // Blending can round, so the colours are compared with near and not for equality.
        EXPECT_TRUE(near(p.pixel(9, 9), c.expected));
    }
}

// A rectangle of 0x102030 on a layer with an ink, over layer 0's background.
TEST(BackdropRender, LayerInks) {
    struct Case {
        std::string name;
        int effect;
        uint32_t param;
        // Behind the rectangle lies 0x204060. Blend 64 averages the two, giving red (0x10 + 0x20)
        // / 2 = 0x18. Subtract takes the rectangle from the background, 0x20 - 0x10 = 0x10; as the
        // background is exactly twice the colour, the result equals the plain one. The red filter
        // at 128 keeps red alone and mixes it half and half, so green falls from 0x40 to 0x20. The
        // filtered add brings just green, 0x40 + 0x20 = 0x60.
        uint32_t expected;
    } cases[] = {
        {"plain", 0, 0, 0x102030},
        {"blend 64", CRSpr::BOP_BLEND, 64, 0x183048},
        {"invert", CRSpr::BOP_INVERT, 0, 0xEFDFCF},
        {"add", CRSpr::BOP_ADD, 0, 0x306090},
        {"subtract", CRSpr::BOP_SUB, 0, 0x102030},
        {"white filter keeps all", CRSpr::BOP_RGBAFILTER, 0xFFFFFFFFu, 0x102030},
        {"black filter, opaque", CRSpr::BOP_RGBAFILTER, 0xFF000000u, 0x000000},
        {"red filter at 128", CRSpr::BOP_RGBAFILTER, 0x80FF0000u, 0x182030},
        {"filtered add keeps green", CRSpr::BOP_RGBAFILTER | CRSpr::BOP_ADD, 0xFF00FF00u, 0x206060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Put on layer 1 because an ink on layer 0 would also change the background, as the next
        // test shows.
        s.place(s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0x102030)), 4, 4, 1);
        s.layer(1, CLayer::FLOPT_VISIBLE, c.effect, static_cast<int>(c.param));
        Played p(s);
        EXPECT_TRUE(near(p.pixel(6, 6), c.expected));
        // Only the layer's own drawing takes the ink.
        EXPECT_EQ(p.pixel(20, 20), kBack);
    }
}

TEST(BackdropRender, LayerZeroInkTakesItsBackground) {
    Scene s;
    s.layer(0, CLayer::FLOPT_VISIBLE, CRSpr::BOP_INVERT, 0);
    Played p(s);
    // With no backdrops in the scene, the background itself is inverted: 0xFF - 0x20 = 0xDF, and
    // likewise 0xBF and 0x9F.
    EXPECT_EQ(p.pixel(30, 30), 0xDFBF9Fu);
}

TEST(BackdropRender, HiddenLayerDoesNotShowUntilShown) {
    Scene s;
    const int red = s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0xFF0000));
    const int green = s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0x00FF00));
    s.place(red, 4, 4, 1);
    s.place(green, 20, 4, 2);
    // FLOPT_TOHIDE wins over FLOPT_VISIBLE: with both set, the layer starts hidden.
    s.layer(2, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_TOHIDE);
    Played p(s);
    EXPECT_EQ(p.pixel(6, 6), 0xFF0000u);
    EXPECT_EQ(p.pixel(22, 6), kBack);

    // The changes are made on the running frame, and the pixels read next already show them.
    p.run().showLayer(2);
    p.run().hideLayer(1);
    EXPECT_EQ(p.pixel(6, 6), kBack);
    EXPECT_EQ(p.pixel(22, 6), 0x00FF00u);
    // Out of range: nothing happens.
    p.run().hideLayer(3);
    // The layers here are 0 to 2, so 3 is the first index past the end and -1 lies before the
    // start.
    p.run().hideLayer(-1);
    EXPECT_EQ(p.pixel(22, 6), 0x00FF00u);
}

TEST(BackdropRender, LaterLayersAndLaterBackdropsLieAbove) {
    Scene s;
    const int red = s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0xFF0000));
    const int green = s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0x00FF00));
    const int blue = s.quick(box(8, 8, RECT, COCQBackdrop::FILLTYPE_SOLID, 0x0000FF));
    // Layer 1 holds green then red; layer 2 blue, over both.
    s.place(blue, 8, 8, 2);
    s.place(green, 0, 0, 1);
    s.place(red, 4, 4, 1);
    Played p(s);
    EXPECT_EQ(p.pixel(2, 2), 0x00FF00u);
    // Both green (0 to 7) and red (4 to 11) cover this pixel, and the later red shows. At (9, 9)
    // red meets blue (8 to 15), and the higher layer shows.
    EXPECT_EQ(p.pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(p.pixel(9, 9), 0x0000FFu);
}

} // namespace
