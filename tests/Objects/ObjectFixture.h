// Games of active objects made of solid-colour pictures, played on the
// headless host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Application/StateMachineFixture.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Support/Pixels.h"
#include "Support/Played.h"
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

using support::near;
using support::Played;

} // namespace objtest
