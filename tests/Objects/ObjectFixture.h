// Games of active objects made of solid-colour pictures, played on the
// headless host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../Application/StateMachineFixture.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "writer/ObjectWriter.h"

namespace objtest {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// An opaque picture of one colour.
inline writer::ImageDesc picture(int handle, int width, int height, int xSpot, int ySpot, uint32_t rgb) {
    writer::ImageDesc image;
    image.handle = handle;
    image.width = width;
    image.height = height;
    image.xSpot = xSpot;
    image.ySpot = ySpot;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u | rgb);
    return image;
}

// A record that shows one picture in its stop animation, direction 0.
inline writer::ObjectCommonDesc showing(int image) {
    writer::ObjectCommonDesc c;
    c.animations = {{0, {{0, 0, 0, 0, 0, {image}}}}};
    return c;
}

inline writer::ObjectInfoDesc active(int handle, const writer::ObjectCommonDesc& common, int32_t ink = 0,
                                     int32_t inkParam = 0, bool unicode = false) {
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = 2;
    oi.inkEffect = ink;
    oi.inkEffectParam = inkParam;
    oi.properties = writer::objectCommonRecord(common, unicode);
    return oi;
}

inline writer::LevelObjectDesc placed(int handle, int oiHandle, int x, int y, int layer = 0) {
    writer::LevelObjectDesc lo;
    lo.handle = handle;
    lo.oiHandle = oiHandle;
    lo.x = x;
    lo.y = y;
    lo.layer = layer;
    return lo;
}

// One 640 x 480 frame on a black background in a window of the same size,
// so level and screen pixels agree.
inline writer::AppDesc game() {
    writer::AppDesc d = statetest::frames(1);
    d.frames[0].header->background = kBlack;
    return d;
}

// Started and played for one tick: the frame's start objects exist.
struct Played {
    // The host's debug lines go to debugLines when given.
    explicit Played(const writer::AppDesc& d, std::vector<std::string>* debugLines = nullptr) : g(d) {
        if (debugLines)
            g.host.setDebugSink([debugLines](std::string_view l) { debugLines->emplace_back(l); });
        g.start();
        g.tick();
    }
    CRun& run() const { return g.run(); }
    uint32_t pixel(int x, int y) { return g.host.renderStage()->getPixel(x, y); }
    CObject* object(int slot) const { return run().rhObjectList[static_cast<size_t>(slot)]; }

    statetest::Game g;
};

// Channels within one step of each other.
inline bool near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > 1 || d < -1) return false;
    }
    return true;
}

} // namespace objtest
