// The click-on-object step of a click: the objects under the pointer when
// the button goes down, in slot order, by box or by the picture's solid pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "Objects/ObjectFixture.h"

namespace {

using namespace objtest;

// A 20 x 20 picture whose left half (columns 0 to 9) is transparent.
writer::ImageDesc halfPicture(int handle) {
    writer::ImageDesc image = picture(handle, 20, 20, 0, 0, kGreen);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            image.pixels[static_cast<size_t>(y * 20 + x)] = 0;
    return image;
}

// Slot 0: opaque at 100..119; slot 1: half transparent at 105..124 (solid
// from 115); slot 2: the same picture at 200..219 with the box flag.
writer::AppDesc clickGame() {
    auto d = game();
    d.images = {picture(0, 20, 20, 0, 0, kRed), halfPicture(1)};
    auto boxed = showing(1);
    boxed.flags2 |= 4; // OCFLAGS2_COLBOX
    d.objects = {active(0, showing(0)), active(1, showing(1)), active(2, boxed)};
    d.frames[0].levelObjects = {placed(0, 0, 100, 100), placed(1, 1, 105, 100), placed(2, 2, 200, 100)};
    return d;
}

struct Case {
    std::string name;
    int x, y;
    int lastSlot; // the object that got the event last; -1 none
    bool destroySlot1 = false;
};

TEST(ClickObject, ObjectsUnderThePointerInSlotOrder) {
    const Case cases[] = {
        {"inside the opaque one only", 101, 105, 0},
        {"over both where both are solid: the later slot last", 117, 105, 1},
        {"a transparent pixel does not count", 108, 105, 0},
        {"solid part of the second alone", 122, 119, 1},
        {"the box flag counts the whole box", 203, 105, 2},
        {"right and bottom edges are outside", 220, 120, -1},
        {"nothing there", 300, 300, -1},
        {"a destroyed object is left out", 117, 105, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Played p(clickGame());
        ASSERT_EQ(p.run().rhNObjects, 3);
        if (c.destroySlot1) p.object(1)->hoFlags |= CObject::HOF_DESTROYED;
        p.g.host.mouseMove(c.x, c.y);
        p.g.tick(); // the loop samples the pointer
        CEventProgram& events = *p.run().rhEvtProg;
        events.rh4_2ndObject.clear();
        events.rhCurParam1 = -1;
        p.g.host.mouseDown();
        if (c.lastSlot < 0) {
            EXPECT_TRUE(events.rh4_2ndObject.empty());
            EXPECT_EQ(events.rhCurParam1, -1);
        } else {
            EXPECT_TRUE(events.rh4_2ndObject.refersTo(p.object(c.lastSlot)));
            EXPECT_EQ(events.rhCurParam1, p.object(c.lastSlot)->hoOi);
        }
    }
}

// A move and a press in the same tick: the press is where the pointer went,
// though no game loop has sampled it yet.
TEST(ClickObject, PressLandsWhereThePointerIsNow) {
    Played p(clickGame());
    p.g.host.mouseMove(203, 105);
    p.g.tick();
    p.g.host.mouseMove(101, 105);
    p.g.host.mouseDown();
    EXPECT_TRUE(p.run().rhEvtProg->rh4_2ndObject.refersTo(p.object(0)));
}

} // namespace
