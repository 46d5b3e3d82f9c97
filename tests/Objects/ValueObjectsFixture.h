// Definitions of scores, lives, counters and texts for the tests of what
// they hold and show.
#pragma once

#include <string>
#include <vector>

#include "ObjectFixture.h"
#include "writer/ObjectWriter.h"

namespace objtest {

constexpr int kSprites = 512;   // OEFLAG_SPRITES
constexpr int kNeverSleep = 16384;

inline writer::ObjectInfoDesc valueObject(int handle, int kind, const writer::CounterDisplayDesc& display,
                                          std::optional<writer::CounterValueDesc> value = std::nullopt) {
    writer::ObjectCommonDesc c;
    c.oeFlags = kSprites | kNeverSleep;
    c.display = display;
    c.counter = value;
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = kind;
    oi.properties = writer::objectCommonRecord(c, false);
    return oi;
}

inline writer::CounterDisplayDesc display(int type, int width, int height) {
    writer::CounterDisplayDesc d;
    d.displayType = type;
    d.width = width;
    d.height = height;
    return d;
}

inline writer::ObjectInfoDesc textObject(int handle, const writer::TextBlockDesc& block, bool unicode = false) {
    writer::ObjectCommonDesc c;
    c.oeFlags = kSprites | kNeverSleep;
    c.texts = block;
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = 3;
    oi.properties = writer::objectCommonRecord(c, unicode);
    return oi;
}

// Digit pictures 0 to 9, minus, plus, point and exponent at handles 10 to
// 23, each 8 pixels wide and 12 high, picture i of colour 0x0000(10 + i).
inline std::vector<writer::ImageDesc> digitPictures() {
    std::vector<writer::ImageDesc> images;
    for (int i = 0; i < 14; ++i)
        images.push_back(picture(10 + i, 8, 12, 0, 0, static_cast<uint32_t>(0x40 + i)));
    return images;
}

inline std::vector<int> digitHandles() {
    std::vector<int> handles;
    for (int i = 0; i < 14; ++i)
        handles.push_back(10 + i);
    return handles;
}

} // namespace objtest
