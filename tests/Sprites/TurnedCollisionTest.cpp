// Turned and scaled active objects collide by the pixels of their turned or
// scaled picture, not by their box nor by their picture as drawn unturned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Animations/CAnim.h"
#include "Sprites/CRSpr.h"

using namespace objtest;

namespace {

// A 20 x 20 corner: its top two rows and left two columns, hot spot at its
// centre.
writer::ImageDesc corner() {
    writer::ImageDesc image = picture(0, 20, 20, 10, 10, kRed);
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < 20; ++x)
            image.pixels[static_cast<size_t>(y * 20 + x)] = 0;
    return image;
}

TEST(TurnedCollision, ObjectsMeetByTheirTurnedPixels) {
    struct Case {
        std::string name;
        double angle, scale;
        int x, y; // the 2 x 2 dot's top-left corner
        bool hit;
    } cases[] = {
        // The corner stands from (90, 90) to (110, 110).
        {"unturned, top-left", 0, 1, 90, 90, true},
        {"unturned, bottom-right", 0, 1, 107, 107, false},
        // Half a turn about the centre puts the solid sides bottom and
        // right; sampled at each pixel's top-left corner, the turned mask
        // keeps one of their two pixels, in column and row 19.
        {"half turn, top-left", 180, 1, 90, 90, false},
        {"half turn, bottom-right", 180, 1, 108, 108, true},
        {"half turn, next to the sides", 180, 1, 106, 106, false},
        {"quarter turn, top-right", 90, 1, 107, 90, false},
        {"quarter turn, bottom-left", 90, 1, 90, 107, true},
        // Doubled about the centre: 40 x 40 from (80, 80), sides 4 thick.
        {"doubled, old corner", 0, 2, 90, 90, false},
        {"doubled, new corner", 0, 2, 80, 80, true},
        {"doubled, inside the side", 0, 2, 82, 100, true},
        {"doubled, past the side", 0, 2, 84, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.images = {corner(), picture(1, 2, 2, 0, 0, kGreen)};
        d.objects = {active(0, showing(0)), active(1, showing(1))};
        d.frames[0].levelObjects = {placed(0, 0, 100, 100), placed(1, 1, c.x, c.y)};
        Played p(d);
        CObject& turned = *p.object(0);
        CObject& dot = *p.object(1);
        dot.ros->setColFlag(true);
        turned.roc->rcAngle = c.angle;
        turned.setScale(c.scale, c.scale);
        // A fresh start reads the picture's box at the new angle.
        turned.roa->init_Animation(CAnim::ANIMID_WALK);
        auto hits = p.run().objectAllCol_IXY(&turned, turned.roc->rcImage, turned.roc->rcAngle,
                                             turned.roc->rcScaleX, turned.roc->rcScaleY, turned.hoX,
                                             turned.hoY, nullptr);
        EXPECT_EQ(hits != nullptr, c.hit);
        // Either way round.
        turned.ros->setColFlag(true);
        auto back = p.run().objectAllCol_IXY(&dot, dot.roc->rcImage, 0, 1, 1, dot.hoX, dot.hoY, nullptr);
        EXPECT_EQ(back != nullptr, c.hit);
    }
}

} // namespace
