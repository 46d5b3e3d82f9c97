// The sprite component's loop step: sleeping outside the activity zone and
// waking inside it, destruction outside the kill zone, blinking, and the
// semi-transparency each ink effect leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "OI/CObjectCommon.h"
#include "Objects/CActive.h"
#include "Sprites/CRSpr.h"

using namespace objtest;

namespace {

// Three 10 x 10 objects of one definition with the given options, at
// (150, 150), (160, 150) and (170, 150), with the activity zone
// (100, 100)-(300, 300) inside the kill zone (0, 0)-(400, 400).
struct Zoned {
    // Played starts the game and runs one tick before this body runs, so the three objects already
    // exist when the bounds are replaced. The new bounds count from the next tick a test asks for.
    explicit Zoned(int32_t oeFlags = writer::ObjectCommonDesc{}.oeFlags) : p(gameOf(oeFlags)) {
        CRun& run = p.run();
        run.rh3XMinimum = run.rh3YMinimum = 100;
        run.rh3XMaximum = run.rh3YMaximum = 300;
        run.rh3XMinimumKill = run.rh3YMinimumKill = 0;
        run.rh3XMaximumKill = run.rh3YMaximumKill = 400;
    }
    // Static because it runs in the initializer of p. The order of the placed() entries decides
    // the slots the tests use: slot 0 at x = 150, slot 1 at 160, slot 2 at 170, side by side
    // without overlap.
    static writer::AppDesc gameOf(int32_t oeFlags) {
        auto d = game();
        d.images = {picture(0, 10, 10, 0, 0, kRed)};
        writer::ObjectCommonDesc c = showing(0);
        c.oeFlags = oeFlags;
        d.objects = {active(0, c)};
        d.frames[0].levelObjects = {placed(0, 0, 150, 150), placed(1, 0, 160, 150), placed(2, 0, 170, 150)};
        return d;
    }
    // Dereferences the slot without a check, so it needs a living object; a test that expects
    // destruction asks p.object(slot) instead.
    CActive& at(int slot) const { return static_cast<CActive&>(*p.object(slot)); }
    void moveTo(int slot, int x, int y) const {
        at(slot).hoX = x;
        at(slot).hoY = y;
    }

    mutable Played p;
};

constexpr int kDefaultFlags = 16 | 32 | 256 | 512;
constexpr int kNeverSleep = CObjectCommon::OEFLAG_NEVERSLEEP | CObjectCommon::OEFLAG_MANUALSLEEP;

// Slot 1 is moved, one tick runs, and its fate is read. The picture is 10 wide with its hot spot
// at 0, so its box runs from x to x + 10: at x = 90 the right edge is 100 and still touches the
// activity zone, at 89 it is 99 and the object sleeps. The kill zone works the same way: -10 puts
// the edge at 0 and leaves a sleeper, -11 puts it at -1 and destroys the object.
TEST(SpriteZones, SleepAndDestructionByTheZones) {
    enum State { Awake, Asleep, Destroyed };
    struct Case {
        std::string name;
        int x, y;
        State state;
        int32_t oeFlags = kDefaultFlags;
        int player = 0;
    } cases[] = {
        {"inside", 150, 150, Awake},
        {"right edge on the zone's left edge", 90, 150, Awake},
        {"one pixel further left", 89, 150, Asleep},
        {"left edge on the zone's right edge", 300, 150, Awake},
        {"one pixel further right", 301, 150, Asleep},
        {"bottom edge on the zone's top edge", 150, 90, Awake},
        {"one pixel higher", 150, 89, Asleep},
        {"touching the kill zone", -10, 150, Asleep},
        {"outside the kill zone", -11, 150, Destroyed},
        {"below the kill zone", 150, 401, Destroyed},
        {"never killed", -11, 150, Awake, kDefaultFlags | CObjectCommon::OEFLAG_NEVERKILL},
        {"never killed, in the kill zone", 89, 150, Asleep, kDefaultFlags | CObjectCommon::OEFLAG_NEVERKILL},
        // The event program's set-up recomputes never-sleep for start
        // objects unless they sleep by hand.
        {"never sleeps", 89, 150, Awake, kDefaultFlags | kNeverSleep},
        {"never sleeps, far out", -500, 150, Awake, kDefaultFlags | kNeverSleep},
        {"never sleep recomputed", 89, 150, Asleep, kDefaultFlags | CObjectCommon::OEFLAG_NEVERSLEEP},
        {"player-controlled", -500, 150, Awake, kDefaultFlags, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Zoned z(c.oeFlags);
        // With player 1 the object at x = -500 neither sleeps nor is destroyed, though it is far
        // outside both zones.
        z.at(1).roc->rcPlayer = c.player;
        z.moveTo(1, c.x, c.y);
        z.p.g.tick();
        if (c.state == Destroyed) {
            EXPECT_EQ(z.p.object(1), nullptr);
            // The slot is empty now, so at(1) below would dereference null.
            continue;
        }
        ASSERT_NE(z.p.object(1), nullptr);
        const bool asleep = (z.at(1).ros->rsFlags & CRSpr::RSFLAG_SLEEPING) != 0;
        EXPECT_EQ(asleep, c.state == Asleep);
        EXPECT_EQ(z.at(1).displayObject == nullptr, c.state == Asleep);
    }
}

TEST(SpriteZones, ASleeperWakesAtItsOldPlaceAndStaysHidden) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        Zoned z;
        ASSERT_EQ(z.at(1).getChildIndex(), 1);
        if (hidden) CRun::objectHide(z.p.object(1));
        // The right edge comes to 60, outside the activity zone but inside the kill zone, so the
        // object sleeps rather than dies.
        z.moveTo(1, 50, 150);
        z.p.g.tick();
        ASSERT_NE(z.at(1).ros->rsFlags & CRSpr::RSFLAG_SLEEPING, 0);
        EXPECT_EQ(z.at(1).ros->rsZOrder, 1);

        // Asleep it does not animate: its frame stays.
        const int frameAsleep = z.at(1).roa->raAnimCounter;
        z.p.g.tick(3);
        EXPECT_EQ(z.at(1).roa->raAnimCounter, frameAsleep);

        // Back in the zone: a new item, at its old index among the others.
        z.moveTo(1, 160, 150);
        z.p.g.tick();
        EXPECT_EQ(z.at(1).ros->rsFlags & CRSpr::RSFLAG_SLEEPING, 0);
        ASSERT_NE(z.at(1).displayObject, nullptr);
        EXPECT_EQ(z.at(1).getChildIndex(), 1);
        EXPECT_EQ(z.at(1).displayObject->visible, !hidden);
        // Slot 1 alone covers (165, 155): its neighbours span 150 to 159 and 170 to 179.
        EXPECT_EQ(z.p.pixel(165, 155) == kRed, !hidden);
    }

    // An old index beyond the plane is limited to it.
    Zoned z;
    z.moveTo(2, 50, 150);
    z.p.g.tick();
    // Slot 2 went to sleep with index 2. With slot 0 killed, slot 1's item is the one left of the
    // other two, so the highest place the sleeper can take is 1.
    z.p.run().f_KillObject(0, false);
    z.moveTo(2, 170, 150);
    z.p.g.tick();
    EXPECT_EQ(z.at(2).getChildIndex(), 1);
}

TEST(SpriteBlink, TogglesEveryIntervalDroppingTheOvershoot) {
    // 20 ms a loop, a 200 ms interval: 10 loops bring the countdown to 0,
    // which does not toggle; the 11th goes below and toggles.
    Zoned z;
    CRSpr& rs = *z.at(0).ros;
    rs.rsBlink = 200;
    rs.rsBlinkCpt = 200;
    z.p.g.tick(10);
    EXPECT_EQ(rs.rsBlinkCpt, 0);
    EXPECT_EQ(z.p.pixel(155, 155), kRed);
    z.p.g.tick();
    // The countdown had reached -20 and restarts at the full 200, not at 180, so each phase lasts
    // 11 loops, or 220 ms.
    EXPECT_EQ(rs.rsBlinkCpt, 200);
    EXPECT_EQ(rs.rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
    EXPECT_EQ(z.p.pixel(155, 155), kBlack);
    z.p.g.tick(11);
    EXPECT_NE(rs.rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
    EXPECT_EQ(z.p.pixel(155, 155), kRed);

    // Showing or hiding by an action stops it.
    CRun::objectHide(z.p.object(0));
    EXPECT_EQ(rs.rsBlink, 0);
    z.p.g.tick(30);
    EXPECT_EQ(z.p.pixel(155, 155), kBlack);
}

// A new game per case gives one object the effect and its parameter, and the result is read after
// the first tick. Blend passes its parameter on as it is. The two filter cases fit (255 - alpha) /
// 2 rounded down: alpha 192 gives 63 / 2 = 31, alpha 255 gives 0.
TEST(SpriteInk, SemiTransparencyOfEachEffect) {
    struct Case {
        std::string name;
        int32_t effect, param;
        int transparency;
    } cases[] = {
        {"blend 64", CRSpr::BOP_BLEND, 64, 64},
        {"blend 0", CRSpr::BOP_BLEND, 0, 0},
        {"blend 128", CRSpr::BOP_BLEND, 128, 128},
        {"filter of alpha 192", CRSpr::BOP_COPY | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0xC0FFFFFFu), 31},
        {"filter of alpha 255", CRSpr::BOP_ADD | CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0xFF102030u), 0},
        // Every other number is opaque, whatever its parameter.
        {"copy", CRSpr::BOP_COPY, 64, 0},
        {"invert", CRSpr::BOP_INVERT, 64, 0},
        {"xor", CRSpr::BOP_XOR, 64, 0},
        {"and", CRSpr::BOP_AND, 64, 0},
        {"or", CRSpr::BOP_OR, 64, 0},
        {"blend, replacing transparent", CRSpr::BOP_BLEND_REPLACETRANSP, 64, 0},
        {"dwrop", CRSpr::BOP_DWROP, 64, 0},
        {"and not", CRSpr::BOP_ANDNOT, 64, 0},
        {"add", CRSpr::BOP_ADD, 64, 0},
        {"mono", CRSpr::BOP_MONO, 64, 0},
        {"subtract", CRSpr::BOP_SUB, 64, 0},
        {"blend, keeping colours", CRSpr::BOP_BLEND_DONTREPLACECOLOR, 64, 0},
        {"extended", CRSpr::BOP_EFFECTEX, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game();
        d.images = {picture(0, 10, 10, 0, 0, kRed)};
        d.objects = {active(0, showing(0), c.effect, c.param)};
        d.frames[0].levelObjects = {placed(0, 0, 30, 30)};
        Played p(d);
        EXPECT_EQ(p.object(0)->ros->rsTransparency, c.transparency);
    }
}

} // namespace

namespace {

// init_Disappear starts the fade and leaves the object in its slot. Alpha falls with the time
// played: after 5 loops 100 of the 200 ms are gone and it is 0.5, after 9 the object still stands,
// and the tenth removes it.
TEST(SpriteFade, ADestroyedObjectFadesBeforeItGoes) {
    auto d = game();
    d.images = {picture(0, 10, 10, 0, 0, kRed)};
    writer::ObjectCommonDesc c = showing(0);
    c.fadeOut = 200; // ten loops of 20 ms
    d.objects = {active(0, c)};
    d.frames[0].levelObjects = {placed(0, 0, 30, 30)};
    Played p(d);
    CActive& o = static_cast<CActive&>(*p.object(0));
    p.run().init_Disappear(&o);
    EXPECT_NE(o.hoFlags & CObject::HOF_FADEOUT, 0);
    EXPECT_NE(o.hoFlags & CObject::HOF_NOCOLLISION, 0);
    EXPECT_DOUBLE_EQ(o.displayObject->alpha, 1);
    p.g.tick(5);
    // Checked before o is used again: the reference is good as long as the slot still holds this
    // object.
    ASSERT_EQ(p.object(0), &o);
    EXPECT_DOUBLE_EQ(o.displayObject->alpha, 0.5);
    p.g.tick(4);
    ASSERT_EQ(p.object(0), &o);
    p.g.tick();
    EXPECT_EQ(p.object(0), nullptr);
}

} // namespace
