// Blend modes and colour transforms of display nodes, pixel by pixel over
// a known background.
#include <gtest/gtest.h>

#include <memory>

#include "Host/HeadlessHost.h"

namespace {

using host::BlendMode;
using host::ColorTransform;
using host::Container;
using host::Shape;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBack = 0x80C040; // the destination under every test
constexpr uint32_t kSource = 0x30A060;

struct Blend : ::testing::Test {
    host::HeadlessHost h;
    Shape background;
    std::unique_ptr<host::Bitmap> frame;

    void SetUp() override {
        background.graphics.fillRect(0, 0, 200, 100, kBack);
        h.stage().addChild(&background);
    }
    void render() { frame = h.renderStage(); }
    uint32_t px(int x, int y) const { return frame->getPixel32(x, y); }
};

TEST_F(Blend, ModesOverAnOpaqueBackground) {
    struct Case {
        BlendMode mode;
        double alpha;
        uint32_t expected;
    } cases[] = {
        {BlendMode::Normal, 1, 0xFF000000 | kSource},
        {BlendMode::Layer, 1, 0xFF000000 | kSource},
        // Per channel, clamped: 80+30, C0+A0 (over FF), 40+60.
        {BlendMode::Add, 1, 0xFFB0FFA0},
        {BlendMode::Add, 0.5, 0xFF98FF70},
        // Per channel, clamped at 0: 80-30, C0-A0, 40-60 (below 0).
        {BlendMode::Subtract, 1, 0xFF502000},
        {BlendMode::Subtract, 0.5, 0xFF687010},
    };
    for (const auto& c : cases) {
        Shape s;
        s.x = 10;
        s.y = 10;
        s.alpha = c.alpha;
        s.blendMode = c.mode;
        s.graphics.fillRect(0, 0, 4, 3, kSource);
        h.stage().addChild(&s);
        render();
        EXPECT_EQ(px(10, 10), c.expected) << static_cast<int>(c.mode) << " at " << c.alpha;
        EXPECT_EQ(px(13, 12), c.expected);
        EXPECT_EQ(px(14, 12), 0xFF000000 | kBack) << "beside the node";
        EXPECT_EQ(px(13, 13), 0xFF000000 | kBack);
        EXPECT_EQ(px(9, 10), 0xFF000000 | kBack);
        h.stage().removeChild(&s);
    }
}

TEST_F(Blend, SubtractOfABitmapWithTransparentPixels) {
    host::Bitmap b(2, 1);
    b.setPixel32(0, 0, 0x00FFFFFF);
    b.setPixel32(1, 0, 0xFF404040);
    host::BitmapNode node(&b);
    node.x = 50;
    node.y = 5;
    node.blendMode = BlendMode::Subtract;
    h.stage().addChild(&node);
    render();
    EXPECT_EQ(px(50, 5), 0xFF000000 | kBack);
    EXPECT_EQ(px(51, 5), 0xFF408000);
}

// Two overlapping children: the second subtracts. In a layer it subtracts
// from its sibling only; outside one, from whatever lies below.
TEST_F(Blend, LayerKeepsItsChildrenBlendingAmongThemselves) {
    for (bool layer : {true, false}) {
        Container group;
        group.x = 100;
        group.y = 50;
        if (layer) group.blendMode = BlendMode::Layer;
        Shape first, second;
        first.graphics.fillRect(0, 0, 4, 2, 0xFFFFFF);
        second.graphics.fillRect(2, 0, 4, 2, 0x101010);
        second.blendMode = BlendMode::Subtract;
        group.addChild(&first);
        group.addChild(&second);
        h.stage().addChild(&group);
        render();
        EXPECT_EQ(px(101, 50), 0xFFFFFFFF) << layer;
        EXPECT_EQ(px(102, 51), 0xFFEFEFEF) << layer;
        EXPECT_EQ(px(105, 51), layer ? 0xFF000000 | kBack : 0xFF70B030) << layer;
        EXPECT_EQ(px(106, 51), 0xFF000000 | kBack) << layer;
        h.stage().removeChild(&group);
    }
}

TEST_F(Blend, SubtractRespectsTheClipAndTheTranslucentGroupAround) {
    Container clipped;
    clipped.clip = host::ClipRect{0, 0, 12, 100};
    Shape s;
    s.x = 10;
    s.y = 20;
    s.blendMode = BlendMode::Subtract;
    s.graphics.fillRect(0, 0, 4, 1, 0x404040);
    clipped.addChild(&s);
    h.stage().addChild(&clipped);

    // A translucent container of two children is drawn as a group; the
    // subtracting child works on that group's pixels.
    Container faded;
    faded.alpha = 0.5;
    faded.x = 30;
    faded.y = 30;
    Shape white, minus;
    white.graphics.fillRect(0, 0, 2, 1, 0xFFFFFF);
    minus.graphics.fillRect(0, 0, 1, 1, 0x7F7F7F);
    minus.blendMode = BlendMode::Subtract;
    faded.addChild(&white);
    faded.addChild(&minus);
    h.stage().addChild(&faded);
    render();
    EXPECT_EQ(px(11, 20), 0xFF408000);
    EXPECT_EQ(px(12, 20), 0xFF000000 | kBack) << "clipped away";
    // Half of 808080 over 80C040, half of FFFFFF over it.
    EXPECT_EQ(px(30, 30), 0xFF80A060);
    EXPECT_EQ(px(31, 30), 0xFFC0E0A0);
}

TEST_F(Blend, ColourTransformMultipliesAndOffsetsEachChannel) {
    struct Case {
        ColorTransform transform;
        uint32_t pixel;
        uint32_t expected;
    } cases[] = {
        {{0.5, 2, 1, 1, 10, 0, -32, 0}, 0xFF804020, 0xFF4A8000},
        // The ink's invert: 255 - c per channel.
        {{-1, -1, -1, 1, 255, 255, 255, 0}, 0xFF804020, 0xFF7FBFDF},
        // Half the alpha over the background.
        {{1, 1, 1, 0.5, 0, 0, 0, 0}, 0xFFFFFFFF, 0xFFC0E0A0},
        // Transparent pixels stay transparent without an alpha offset.
        {{-1, -1, -1, 1, 255, 255, 255, 0}, 0x00000000, 0xFF000000 | kBack},
        // An alpha offset shows them, in the colour offsets.
        {{1, 1, 1, 1, 255, 0, 0, 255}, 0x00000000, 0xFFFF0000},
    };
    for (const auto& c : cases) {
        host::Bitmap b(1, 1, c.pixel);
        host::BitmapNode node(&b);
        node.x = 20;
        node.y = 20;
        node.colorTransform = c.transform;
        h.stage().addChild(&node);
        render();
        EXPECT_EQ(px(20, 20), c.expected) << std::hex << c.pixel;
        EXPECT_EQ(px(21, 20), 0xFF000000 | kBack) << "nothing outside the node";
        EXPECT_EQ(px(19, 19), 0xFF000000 | kBack);
        h.stage().removeChild(&node);
    }
}

TEST_F(Blend, TransformThenBlendOnATurnedNode) {
    // The ink's add with a red tint: the node's red only, added.
    Shape s;
    s.x = 60;
    s.y = 60;
    s.rotation = 90;
    s.blendMode = BlendMode::Add;
    s.colorTransform = ColorTransform{1, 0, 0, 1, 0, 0, 0, 0};
    s.graphics.fillRect(0, 0, 3, 2, 0x30A060);
    h.stage().addChild(&s);
    render();
    // Turned clockwise: local (x, y) lands on (59 - y, 60 + x).
    EXPECT_EQ(px(58, 60), 0xFFB0C040);
    EXPECT_EQ(px(59, 62), 0xFFB0C040);
    EXPECT_EQ(px(60, 60), 0xFF000000 | kBack);
    EXPECT_EQ(px(58, 63), 0xFF000000 | kBack);
}

} // namespace
