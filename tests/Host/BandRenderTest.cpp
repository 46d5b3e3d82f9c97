// The renderer draws horizontal bands of the target side by side: whatever
// the number of bands, every pixel must come out as one thread draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "AppFramework.h"
#include "CPreloader.h"
#include "Host/Bitmap.h"
#include "Host/HeadlessHost.h"
#include "Host/Shape.h"
#include "Host/TextField.h"
#include "RuntimeMain.h"
#include "Support/DefaultGame.h"

namespace {

// Renders the host's stage with one band and with each count of bands
// (0: the shared pool), and names the first row that differs.
void expectSameBytes(host::HeadlessHost& h) {
    h.setRenderThreads(1);
    const auto one = h.renderStage();
    for (int bands : {2, 3, 7, 16, 0}) {
        h.setRenderThreads(bands);
        // Twice: the second frame runs over the caches the first made.
        for (int frame = 0; frame < 2; ++frame) {
            const auto many = h.renderStage();
            for (int y = 0; y < one->height(); ++y) {
                const auto row = [y](const host::Bitmap& b) {
                    return std::span(b.pixels()).subspan(size_t(y) * size_t(b.width()), size_t(b.width()));
                };
                ASSERT_TRUE(std::ranges::equal(row(*one), row(*many)))
                    << "row " << y << " with " << bands << " bands, frame " << frame;
            }
        }
    }
    h.setRenderThreads(0);
}

std::unique_ptr<host::Bitmap> pattern(int w, int h, uint32_t seed) {
    auto b = std::make_unique<host::Bitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Some pixels clear, some half seen, the rest opaque.
            const uint32_t alpha = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 0x80 : 0xFF;
            b->setPixel32(x, y, alpha << 24 | (seed >> 8 & 0xFFFFFF));
        }
    return b;
}

TEST(BandRender, EveryKindOfNodeAcrossBandEdgesGivesTheBytesOfOneThread) {
    const auto picture = pattern(37, 29, 1);
    const auto tile = pattern(8, 8, 2);
    host::HeadlessHost h;
    host::Container root, layer, clipped, faded, turned;
    host::Shape background, shapes, tiled;
    background.graphics.fillRect(0, 0, 300, 200, 0x203040);
    shapes.graphics.fillEllipse(10.5, 3.25, 120, 90, 0x80FF20, 0.7);
    shapes.graphics.line(0, 0, 290, 190, 3.5, 0xFFFFFF, 0.8);
    host::Gradient g{0xFF0000, 0x0000FF, 0.9, 0, 20, 0, 150, true};
    shapes.graphics.fillGradient(150, 20, 100, 150, g, host::FillShape::Ellipse);
    shapes.x = 3;
    tiled.graphics.fillBitmap(40, 100, 200, 60, tile.get(), 3, 5, 0.9);
    tiled.y = 0.5;
    std::vector<std::unique_ptr<host::BitmapNode>> nodes;
    auto bitmapAt = [&](host::Container& parent, double x, double y) -> host::BitmapNode& {
        nodes.push_back(std::make_unique<host::BitmapNode>(picture.get()));
        nodes.back()->x = x;
        nodes.back()->y = y;
        parent.addChild(nodes.back().get());
        return *nodes.back();
    };
    root.addChild(&background);
    root.addChild(&shapes);
    root.addChild(&tiled);
    root.addChild(&layer);
    layer.x = 4;
    layer.y = 7;
    for (int i = 0; i < 40; ++i)
        bitmapAt(layer, i * 13 % 280 - 10, i * 29 % 210 - 15);
    bitmapAt(layer, 20.5, 30).smoothing = true;
    host::BitmapNode& scaled = bitmapAt(layer, 100, 50);
    scaled.scaleX = 1.7;
    scaled.scaleY = 0.6;
    scaled.smoothing = true;
    host::BitmapNode& half = bitmapAt(layer, 60, 140);
    half.alpha = 0.5;
    host::BitmapNode& added = bitmapAt(layer, 200, 60);
    added.blendMode = host::BlendMode::Add;
    host::BitmapNode& taken = bitmapAt(layer, 210, 120);
    taken.blendMode = host::BlendMode::Subtract;
    host::BitmapNode& tinted = bitmapAt(layer, 30, 160);
    tinted.colorTransform = host::ColorTransform{0.5, 1, 1.5, 1, 20, -10, 0, 0};
    root.addChild(&clipped);
    clipped.clip = host::ClipRect{10, 40, 150, 63.5};
    for (int i = 0; i < 6; ++i)
        bitmapAt(clipped, i * 25, 35 + i * 7);
    root.addChild(&faded);
    faded.alpha = 0.6;
    bitmapAt(faded, 150, 90);
    bitmapAt(faded, 165, 100);
    root.addChild(&turned);
    turned.x = 220;
    turned.y = 100;
    turned.rotation = 33;
    bitmapAt(turned, 0, 0);
    host::Shape turnedShape;
    turnedShape.graphics.fillRect(-20, -10, 60, 45, 0x30C0F0, 0.8);
    turnedShape.graphics.fillEllipse(30, 5, 50, 70, 0xF03030);
    turnedShape.rotation = -21;
    turnedShape.scaleX = 1.3;
    turnedShape.x = 90.25;
    turnedShape.y = 70;
    root.addChild(&turnedShape);
    host::TextField text;
    text.width = 180;
    text.height = 60;
    text.x = 12.5;
    text.y = 150;
    text.setText("Bands of the frame, one thread each");
    host::TextFormat format;
    format.size = 17;
    format.rgb = 0xFFEE00;
    text.setFormat(format);
    root.addChild(&text);
    h.stage().addChild(&root);
    expectSameBytes(h);
}

// A plane of thousands of sprites is walked in slices on the pool, and
// whatever a slice cannot settle alone (pictures new or changed since the
// last frame, nodes that are not plain pictures, a plane within the plane)
// is left to the calling thread in its place: every frame must come out as
// one thread draws it.
TEST(BandRender, APlaneSlicedOnThePoolGivesTheBytesOfOneThread) {
    std::vector<std::unique_ptr<host::Bitmap>> pictures;
    for (uint32_t i = 0; i < 5; ++i)
        pictures.push_back(pattern(9 + int(i) * 7, 6 + int(i) * 5, i + 3));
    host::Container root, plane, inner;
    host::Shape background;
    background.graphics.fillRect(0, 0, 1280, 720, 0x102030);
    root.addChild(&background);
    root.addChild(&plane);
    plane.x = 3;
    plane.y = -2;
    plane.clip = host::ClipRect{0, 10, 1200, 700};
    std::vector<std::unique_ptr<host::DisplayObject>> nodes;
    uint32_t seed = 7;
    auto draw = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    auto sprite = [&](host::Container& parent, int i) -> host::BitmapNode& {
        auto node = std::make_unique<host::BitmapNode>(pictures[size_t(i) % 4].get());
        node->x = draw(1340) - 30;
        node->y = draw(780) - 30;
        parent.addChild(node.get());
        nodes.push_back(std::move(node));
        return static_cast<host::BitmapNode&>(*nodes.back());
    };
    for (int i = 0; i < 6000; ++i) {
        host::BitmapNode& node = sprite(plane, i);
        if (i % 7 == 0) node.visible = false;
        if (i % 11 == 0) node.alpha = 0.5;
        if (i % 13 == 0) node.scaleX = 1.5;
        if (i % 17 == 0) node.x += 0.5;
        if (i % 19 == 0) node.blendMode = host::BlendMode::Add;
        // Only plain sprites show picture 2, so nothing but the slices
        // meets its change.
        if (node.bitmap == pictures[2].get() &&
            (!node.visible || node.alpha < 1 || node.scaleX != 1 || node.x != std::floor(node.x) ||
             node.blendMode != host::BlendMode::Normal))
            node.bitmap = pictures[1].get();
        if (i % 29 == 0) node.bitmap = nullptr;
        if (i == 3000) plane.addChild(&inner);
    }
    for (int i = 0; i < 4500; ++i)
        sprite(inner, i);
    inner.x = 20;

    // Each host's renderer keeps its caches from frame to frame; the tree
    // moves from one stage to the other.
    host::HeadlessHost one, bands;
    one.setRenderThreads(1);
    bands.setRenderThreads(7);
    for (int frame = 0; frame < 3; ++frame) {
        if (frame == 1) {
            // A changed picture, a picture not seen before and moved sprites.
            pictures[2]->setPixel32(1, 1, 0xFF00FF00);
            for (size_t i = 0; i < nodes.size(); i += 5)
                static_cast<host::BitmapNode&>(*nodes[i]).bitmap = pictures[4].get();
        }
        if (frame == 2)
            for (size_t i = 0; i < nodes.size(); i += 3)
                nodes[i]->y += 1;
        one.stage().addChild(&root);
        const auto expected = one.renderStage();
        bands.stage().addChild(&root);
        const auto banded = bands.renderStage();
        const auto& a = expected->pixels();
        const auto differs = std::ranges::mismatch(a, banded->pixels()).in1;
        ASSERT_TRUE(differs == a.end()) << "pixel " << (differs - a.begin()) << ", frame " << frame;
    }
    root.removeFromParent();
}

// The default game played for a while: every frame it shows, drawn by one
// thread and by bands.
TEST(BandRender, TheDefaultGameGivesTheBytesOfOneThread) {
    const std::vector<uint8_t> data = support::defaultGameBytes();
    ASSERT_FALSE(data.empty());
    uint8_t sound = 0;
    const std::vector<std::span<const uint8_t>> sounds(RuntimeMain::kSoundCount, std::span<const uint8_t>(&sound, 1));
    host::HeadlessHost h;
    framework::AppFramework fw{h};
    RuntimeMain main{data, sounds};
    fw.start(main, std::make_unique<CPreloader>(nullptr), data.size());
    for (int tick = 0; tick < 260; ++tick) {
        if (tick == 100) h.mouseMove(640, 420);
        if (tick == 120) h.mouseDown();
        if (tick == 122) h.mouseUp();
        h.step();
        if (tick % 65 == 30) expectSameBytes(h);
    }
}

} // namespace
