// A one-frame game of backdrops, started on the headless host: images,
// backdrop definitions and level objects grouped by layer, then the
// rendered stage read pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Application/StateMachineFixture.h"
#include "Application/CRunFrame.h"
#include "Frame/CLayer.h"
#include "Support/Pixels.h"
#include "Support/Played.h"
#include "writer/BackdropWriter.h"

namespace playfield {

struct Scene {
    // A w x h frame in a window of the same size, so the frame's area starts
    // at the stage's top-left corner.
    explicit Scene(int w = 64, int h = 48, uint32_t background = 0x204060) {
        d.header->frameRate = 50;
        d.header->windowWidth = w;
        d.header->windowHeight = h;
        d.frames.resize(1);
        d.frames[0].header->width = w;
        d.frames[0].header->height = h;
        d.frames[0].header->background = background;
        d.frames[0].virtualRect = writer::RectDesc{0, 0, w, h};
        layers.resize(1);
    }

    writer::FrameDesc& frame() { return d.frames[0]; }

    // An opaque picture of one colour, or of the given 0xAARRGGBB pixels.
    int image(int w, int h, uint32_t rgb, int xSpot = 0, int ySpot = 0) {
        return image(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), 0xFF000000u | rgb), xSpot,
                     ySpot);
    }
    int image(int w, int h, std::vector<uint32_t> pixels, int xSpot = 0, int ySpot = 0) {
        writer::ImageDesc img;
        img.handle = static_cast<int>(d.images.size());
        img.width = w;
        img.height = h;
        img.xSpot = xSpot;
        img.ySpot = ySpot;
        img.pixels = std::move(pixels);
        d.images.push_back(img);
        return img.handle;
    }

    int definition(int type, std::optional<std::vector<uint8_t>> properties, int ink = 0, int inkParam = 0) {
        writer::ObjectInfoDesc oi;
        oi.handle = static_cast<int>(d.objects.size());
        oi.type = type;
        oi.inkEffect = ink;
        oi.inkEffectParam = inkParam;
        oi.properties = std::move(properties);
        d.objects.push_back(oi);
        return oi.handle;
    }
    int quick(const writer::QuickBackdropDesc& q, int ink = 0, int inkParam = 0) {
        return definition(0, writer::quickBackdropRecord(q), ink, inkParam);
    }
    int backdrop(const writer::BackdropDesc& b, int ink = 0, int inkParam = 0) {
        return definition(1, writer::backdropRecord(b), ink, inkParam);
    }

    // Places a definition on a layer; the layers' runs of level objects are
    // laid out when the game is written.
    void place(int oi, int x, int y, size_t layer = 0) {
        if (layer >= layers.size()) layers.resize(layer + 1);
        layers[layer].objects.push_back(writer::LevelObjectDesc{0, oi, x, y, 0, 0, static_cast<int>(layer)});
    }
    // Options and ink of a layer.
    void layer(size_t index, int options, int effect = 0, int effectParam = 0) {
        if (index >= layers.size()) layers.resize(index + 1);
        layers[index].options = options;
        layers[index].effect = writer::EffectDesc{effect, effectParam};
    }

    writer::AppDesc build() const {
        writer::AppDesc out = d;
        writer::FrameDesc& f = out.frames[0];
        bool effects = false;
        for (const auto& l : layers)
            effects = effects || l.effect.has_value();
        for (const auto& l : layers) {
            writer::LayerDesc desc;
            desc.options = l.options;
            desc.firstBackdrop = static_cast<int32_t>(f.levelObjects.size());
            desc.backdropCount = static_cast<int32_t>(l.objects.size());
            for (auto lo : l.objects) {
                lo.handle = static_cast<int>(f.levelObjects.size());
                f.levelObjects.push_back(lo);
            }
            f.layers.push_back(desc);
            if (effects) f.layerEffects.push_back(l.effect.value_or(writer::EffectDesc{}));
        }
        return out;
    }

    struct Layer {
        int options = CLayer::FLOPT_VISIBLE;
        std::optional<writer::EffectDesc> effect;
        std::vector<writer::LevelObjectDesc> objects;
    };
    writer::AppDesc d;
    std::vector<Layer> layers;
};

// The scene's game after its first tick.
struct Played : support::Played {
    explicit Played(const Scene& s) : support::Played(s.build()) {}
    CLayer& layer(size_t i) const { return *g.app->frame->layers[i]; }
};

using support::near;

} // namespace playfield
