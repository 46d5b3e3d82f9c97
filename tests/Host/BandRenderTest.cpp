// The renderer draws horizontal bands of the target side by side: whatever
// the number of bands, every pixel must come out as one thread draws it.
#include <gtest/gtest.h>

#include <algorithm>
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
