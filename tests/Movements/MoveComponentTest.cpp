// The movement component in played frames: the start direction drawn from
// the definition's mask, the static fallback, the plug-in lookup, switching
// entries, the static movement's collision passes, the disappear road and
// the shot waiting for its shooter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Animations/CAnim.h"
#include <typeinfo>

#include "Movements/CMoveBall.h"
#include "Movements/CMoveBullet.h"
#include "Movements/CMoveDef.h"
#include "Movements/CMoveDisappear.h"
#include "Movements/CMoveGeneric.h"
#include "Movements/CMoveMouse.h"
#include "Movements/CMovePath.h"
#include "Movements/CMovePlatform.h"
#include "Movements/CMoveRace.h"
#include "Movements/CMoveStatic.h"
#include "OI/CObjectCommon.h"
#include "Objects/CCreateObjectInfo.h"
#include "RunLoop/CObjInfo.h"

using namespace objtest;

namespace {

// Bit n of the mask allows start direction n. The default of 0 allows none, which leads to
// direction 0.
writer::MovementDesc movement(int type, int32_t dirMask = 0) {
    writer::MovementDesc m;
    m.type = type;
    m.dirAtStart = dirMask;
    return m;
}

// The list order is the entry number that selectMovement takes later. The list is a parameter by
// value, so it can be moved into the record.
writer::ObjectCommonDesc moving(std::vector<writer::MovementDesc> moves, int image = 0) {
    auto c = showing(image);
    c.movements = std::move(moves);
    return c;
}

// The level's 640 by 480 size is what the wrap and margin tests below calculate with. Image 0 is
// the normal picture, and image 1 serves the disappear animation and the shot.
writer::AppDesc oneOf(const writer::ObjectCommonDesc& common, int x = 100, int y = 100) {
    auto d = game();
    d.frames[0].virtualRect = writer::RectDesc{0, 0, 640, 480};
    d.images = {picture(0, 8, 8, 0, 0, kRed), picture(1, 8, 8, 0, 0, kGreen)};
    d.objects = {active(0, common)};
    d.frames[0].levelObjects = {placed(0, 0, x, y)};
    return d;
}

// The frame generator's next state and draw for n.
uint32_t nextSeed(uint32_t seed) {
    // The unsigned product wraps at 32 bits, as the generator's state must. A seed of 1 becomes
    // 31416.
    return seed * 31415u + 1u;
}
int drawOf(uint32_t seed, int n) {
    // Scales the low 16 bits of the state to 0..n-1. For n = 2 a low half of 0x7FFF gives 0 and
    // 0x8000 gives 1. The state passed in must be the one after the step, not before it.
    return static_cast<int>((((seed & 0xFFFFu) * static_cast<uint32_t>(n)) >> 16) & 0xFFFFu);
}

// Compares the generator's state before and after each call, so a draw too many or too few is
// caught as well as a wrong direction. An extra draw would shift every later random result of the
// run.
TEST(MoveComponent, StartDirectionsAreDrawnFromTheMask) {
    Played p(oneOf(moving({movement(0)})));
    CRun& run = p.run();
    CObject* o = p.object(0);
    const struct Case {
        const char* what;
        uint32_t mask;
        int dir;
        // The set bits in ascending order, because the draw counts through them from bit 0
        // upwards.
        std::vector<int> choices; // by the draw, empty: no draw
    } cases[] = {
        {"bits 3 and 20", (1u << 3) | (1u << 20), -1, {3, 20}},
        {"no bit: 0 without a draw", 0, -1, {}},
        {"only bit 31: one draw", 1u << 31, -1, {31}},
        {"a direction given keeps it", 0xFFFFFFFFu, 12, {}},
        {"a direction out of range draws", 1u << 5, 32, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t before = static_cast<uint32_t>(run.randomGenerator.rh3Graine);
        // Directions run from 0 to 31. Both -1 and 32 lie outside and send the call to the mask,
        // while 12 is returned as it is even though the mask allows everything.
        const int got = o->rom->dirAtStart(o, static_cast<int>(c.mask), c.dir);
        const uint32_t after = static_cast<uint32_t>(run.randomGenerator.rh3Graine);
        if (c.choices.empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(got, c.dir >= 0 ? c.dir : 0);
        } else {
            // One step of the generator, even when a single bit leaves nothing to choose.
            EXPECT_EQ(after, nextSeed(before));
            EXPECT_EQ(got, c.choices[static_cast<size_t>(drawOf(after, static_cast<int>(c.choices.size())))]);
        }
    }
}

// Covers the two ways an object comes to life, placed by the level and created during the run,
// each with and without a movement block.
TEST(MoveComponent, CreatedObjectsGetTheirMovementAndDirection) {
    auto d = oneOf(moving({movement(0, 1 << 7)}));
    writer::ObjectCommonDesc bare = showing(0); // movements, but no block
    d.objects.push_back(active(1, bare));
    d.frames[0].levelObjects.push_back(placed(1, 1, 10, 10));
    Played p(d);
    CRun& run = p.run();
    CObject* start = p.object(0);
    ASSERT_TRUE(start->rom);
    // Bit 7 is the only one in the mask, so the result does not depend on the generator's seed.
    EXPECT_EQ(start->roc->rcDir, 7);
    EXPECT_EQ(start->roc->rcMovementType, CMoveDef::MVTYPE_STATIC);

    // A creation direction wins over the mask.
    const int slot = run.f_CreateObject(-1, 0, 50, 50, 12, 0, 0, -1);
    // A negative slot means that nothing was created, so it has to be ruled out before it is used
    // as an index.
    ASSERT_GE(slot, 0);
    EXPECT_EQ(run.rhObjectList[static_cast<size_t>(slot)]->roc->rcDir, 12);

    // Without a movement block: static, direction 0, whatever was asked.
    const int bareSlot = run.f_CreateObject(-1, 1, 50, 50, 12, 0, 0, -1);
    ASSERT_GE(bareSlot, 0);
    CObject* b = run.rhObjectList[static_cast<size_t>(bareSlot)];
    EXPECT_EQ(b->roc->rcDir, 0);
    EXPECT_EQ(b->roc->rcMovementType, CMoveDef::MVTYPE_STATIC);
    EXPECT_NE(dynamic_cast<CMoveStatic*>(b->rom->rmMovement.get()), nullptr);
    EXPECT_EQ(b->roc->rcSpeed, 0);
}

// One object carries an entry of every type in the table's order, so the table index is also the
// entry number. Switching through them checks the reported type and the class together.
TEST(MoveComponent, EachEntryTypeInstallsItsKind) {
    using T = CMoveDef;
    const struct Case {
        int type;
        int installed; // rcMovementType
        const std::type_info* kind;
    } cases[] = {
        {T::MVTYPE_STATIC, T::MVTYPE_STATIC, &typeid(CMoveStatic)},
        {T::MVTYPE_MOUSE, T::MVTYPE_MOUSE, &typeid(CMoveMouse)},
        {T::MVTYPE_RACE, T::MVTYPE_RACE, &typeid(CMoveRace)},
        {T::MVTYPE_GENERIC, T::MVTYPE_GENERIC, &typeid(CMoveGeneric)},
        {T::MVTYPE_BALL, T::MVTYPE_BALL, &typeid(CMoveBall)},
        {T::MVTYPE_TAPED, T::MVTYPE_TAPED, &typeid(CMovePath)},
        {T::MVTYPE_PLATFORM, T::MVTYPE_PLATFORM, &typeid(CMovePlatform)},
        // No list entry is of these types: the entry reads as static.
        {T::MVTYPE_DISAPPEAR, T::MVTYPE_STATIC, &typeid(CMoveStatic)},
        {T::MVTYPE_BULLET, T::MVTYPE_STATIC, &typeid(CMoveStatic)},
        {7, T::MVTYPE_STATIC, &typeid(CMoveStatic)},
    };
    std::vector<writer::MovementDesc> entries;
    for (const auto& c : cases) entries.push_back(movement(c.type));
    Played p(oneOf(moving(entries)));
    CObject* o = p.object(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("entry type " + std::to_string(cases[i].type));
        o->rom->selectMovement(o, static_cast<int>(i));
        EXPECT_EQ(o->roc->rcMovementType, cases[i].installed);
        // typeid on a reference to the base gives the class of the object behind it. The
        // comparison is exact, where a dynamic_cast would also accept a derived class.
        const CMove& installed = *o->rom->rmMovement;
        EXPECT_EQ(typeid(installed), *cases[i].kind);
    }
}

// The lookup fails because no such plug-in is registered here. The object must still get a usable
// movement, and the direction from the mask, bit 4, must still apply.
TEST(MoveComponent, AMissingPlugInFallsBackToStatic) {
    std::vector<std::string> lines;
    auto plugIn = movement(CMoveDef::MVTYPE_EXT, 1 << 4);
    plugIn.moduleName = u"Box2D-Body.mvx";
    // The second argument collects the lines logged while the game is played, so the message can
    // be counted.
    Played p(oneOf(moving({plugIn})), &lines);
    CObject* o = p.object(0);
    ASSERT_TRUE(o->rom);
    EXPECT_EQ(o->roc->rcMovementType, CMoveDef::MVTYPE_STATIC);
    EXPECT_NE(dynamic_cast<CMoveStatic*>(o->rom->rmMovement.get()), nullptr);
    // Exactly one, so the failed lookup is neither silent nor repeated.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "*** Movement not found!"), 1);
    // The dispatchers answer as for a static movement.
    EXPECT_EQ(o->rom->rmMovement->getDir(), 4);
    EXPECT_EQ(p.run().getDir(o), 4);
    o->roc->rcSpeed = 9;
    EXPECT_EQ(o->rom->rmMovement->getSpeed(), 9);
    // The acceleration is capped at 250 before it is stored, and the stored form is 256 times
    // larger: 250 * 256 = 64000.
    o->rom->rmMovement->setAcc(300);
    EXPECT_EQ(o->rom->rmMovement->getAcc(), 250);
    EXPECT_EQ(o->rom->rmMovement->rmAccValue, 64000);
    EXPECT_EQ(o->rom->rmMovement->getGravity(), 0);

    // The module name is lowered and its hyphens become underscores, which gives the form used for
    // the lookup.
    EXPECT_EQ(CRMvt::lookupName(u"Box2D-Body-X"), u"box2d_body_x");
    EXPECT_EQ(CRMvt::lookupName(u"-Lead-In"), u"-lead-in"); // a leading '-' stops the turning
}

// The two entries have different masks, 3 and 9, so a direction drawn again on a switch would show
// as 9.
TEST(MoveComponent, SwitchingEntries) {
    Played p(oneOf(moving({movement(0, 1 << 3), movement(0, 1 << 9)})));
    CObject* o = p.object(0);
    CRMvt& m = *o->rom;
    EXPECT_EQ(m.rmMvtNum, 0);
    EXPECT_EQ(o->roc->rcDir, 3);
    // Keeping the pointer tells a refused switch from one that installs a fresh movement under the
    // same number.
    const CMove* first = m.rmMovement.get();
    m.selectMovement(o, 2); // = nMovements: nothing
    m.previousMovement(o);  // before the first: nothing
    EXPECT_EQ(m.rmMovement.get(), first);
    EXPECT_EQ(m.rmMvtNum, 0);
    m.nextMovement(o);
    EXPECT_EQ(m.rmMvtNum, 1);
    EXPECT_EQ(o->roc->rcDir, 3); // the direction in force is kept
    // At the last entry the step is refused. It does not wrap round to entry 0.
    m.nextMovement(o);
    EXPECT_EQ(m.rmMvtNum, 1);
    m.selectMovement(o, 0);
    EXPECT_EQ(m.rmMvtNum, 0);
}

// Setting a position marks the object for one pass, and the pass clears the mark. A static object
// that nobody places is therefore not tested again in later loops.
TEST(MoveComponent, StaticObjectsTakeACollisionPassWhenPlaced) {
    // The pass is seen by its wrap: an object standing wholly right of the
    // level wraps across it when a pass runs.
    Played p(oneOf(moving({movement(0)})));
    CRun& run = p.run();
    CObject* o = p.object(0);
    EXPECT_FALSE(o->roc->rcCheckCollides) << "the first loop ran the pass of the new object";
    // The wrap needs both the border flag on the object and the right border in the movement's
    // wrapping mask.
    o->hoLimitFlags = CObjInfo::OILIMITFLAGS_QUICKBORDER;
    o->rom->rmWrapping = CRun::BORDER_RIGHT;
    // Written straight to the field, which leaves the mark unset. This is what separates the first
    // tick from the second.
    o->hoX = 650;
    p.g.tick();
    EXPECT_EQ(o->hoX, 650) << "no pass in a loop without a placing";
    CRun::setXPosition(o, 650); // where it already stands
    // The mark does not depend on the position changing, as 650 was set over 650.
    EXPECT_TRUE(o->roc->rcCheckCollides);
    p.g.tick();
    // The wrap takes the level's width off: 650 - 640 = 10.
    EXPECT_EQ(o->hoX, 10);
    (void)run;
}

// A record with the given animations, each one frame of image 0 or 1.
writer::ObjectCommonDesc animated(std::vector<int> ids, int speed = 100) {
    // The disappear animation takes image 1 and the others image 0. Only the listed animations
    // exist, which decides what the object does when one ends.
    writer::ObjectCommonDesc c;
    for (int id : ids)
        c.animations.push_back({id, {{0, speed, speed, 1, 0, {id == CAnim::ANIMID_DISAPPEAR ? 1 : 0, 0}}}});
    return c;
}

// Starting the disappearance does not free the object. It swaps the movement, takes the object out
// of collisions and leaves it in its slot until the animation is over.
TEST(MoveComponent, DestroyedObjectsPlayTheirDisappearAnimation) {
    auto c = animated({CAnim::ANIMID_STOP, CAnim::ANIMID_DISAPPEAR});
    c.movements = {movement(0)};
    Played p(oneOf(c));
    CRun& run = p.run();
    CObject* o = p.object(0);
    run.init_Disappear(o);
    EXPECT_EQ(o->roc->rcMovementType, CMoveDef::MVTYPE_DISAPPEAR);
    EXPECT_NE(dynamic_cast<CMoveDisappear*>(o->rom->rmMovement.get()), nullptr);
    EXPECT_NE(o->hoFlags & CObject::HOF_NOCOLLISION, 0);
    // A position action still moves it; nothing else does.
    CRun::setXPosition(o, 120);
    EXPECT_EQ(o->hoX, 120);
    // The limit of 20 ticks makes a destruction that never comes fail the test instead of hanging
    // it.
    for (int i = 0; i < 20 && p.object(0) != nullptr; ++i)
        p.g.tick();
    EXPECT_EQ(p.object(0), nullptr) << "destroyed once the animation's one play ended";
}

// With no stop animation to fall back on, the end of the appear animation leads straight to the
// disappear set-up. The static movement is then replaced while its own step is still running, so
// that step must not rely on itself afterwards.
TEST(MoveComponent, AnAppearAnimationEndingInTheDisappearSetUp) {
    // Only appear and disappear animations: the end of the appear one starts
    // the destruction from inside the static movement's own step.
    auto c = animated({CAnim::ANIMID_APPEAR, CAnim::ANIMID_DISAPPEAR});
    c.movements = {movement(0)};
    Played p(oneOf(c));
    bool sawDisappear = false;
    for (int i = 0; i < 30 && p.object(0) != nullptr; ++i) {
        // Sampled before the tick, when the loop condition has just shown that the object exists.
        // After the tick its slot may be empty.
        sawDisappear = sawDisappear || p.object(0)->roc->rcMovementType == CMoveDef::MVTYPE_DISAPPEAR;
        p.g.tick();
    }
    EXPECT_TRUE(sawDisappear);
    EXPECT_EQ(p.object(0), nullptr);
}

// A shooter at slot 0 and a shot of definition 1 made at (x, y) moving east
// at the given speed.
struct Shooting {
    explicit Shooting(bool shooterShoots) : p(build(shooterShoots)) {}
    static writer::AppDesc build(bool shoots) {
        // The low animation speed keeps the shoot animation running over the three ticks for which
        // a waiting shot is observed.
        auto shooter = animated({CAnim::ANIMID_STOP, CAnim::ANIMID_SHOOT}, 1);
        shooter.movements = {movement(0)};
        auto shot = moving({movement(0)}, 1);
        shot.oeFlags |= CObjectCommon::OEFLAG_NEVERSLEEP;
        auto d = oneOf(shooter);
        d.objects.push_back(active(1, shot));
        // This instance is created with the level, before any shot, so a shot is found by its own
        // slot number and never as object 1.
        d.frames[0].levelObjects.push_back(placed(1, 1, 300, 300));
        (void)shoots;
        return d;
    }
    // The shot is created hidden and without a movement, and the bullet movement is installed
    // afterwards. The speed must be set before init2, which takes it over as the maximum speed and
    // ties the shot to the shooter in slot 0. Answers null when no object could be created.
    CObject* shoot(int x, int y, int speed) {
        CRun& run = p.run();
        const int slot = run.f_CreateObject(-1, 1, x, y, 0,
                                            CCreateObjectInfo::COF_NOMOVEMENT | CCreateObjectInfo::COF_HIDDEN, 0, -1);
        if (slot < 0) return nullptr;
        CObject* s = run.rhObjectList[static_cast<size_t>(slot)];
        s->roc->rcDir = 0;
        s->rom->initSimple(s, CMoveDef::MVTYPE_BULLET, false);
        s->roc->rcSpeed = speed;
        bullet(s).init2(p.object(0));
        return s;
    }
    // The cast to a reference throws when the object has another movement, so a wrong set-up ends
    // the test at once.
    static CMoveBullet& bullet(CObject* s) { return dynamic_cast<CMoveBullet&>(*s->rom->rmMovement); }
    Played p;
};

// Even with an idle shooter the shot is made waiting and hidden. The next loop finds no shoot
// animation, shows the shot and moves it.
TEST(MoveShot, StartsAtOnceWhenItsShooterIsNotShooting) {
    Shooting s(false);
    CObject* shot = s.shoot(100, 200, 64);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Shooting::bullet(shot).MBul_Wait);
    EXPECT_EQ(shot->roc->rcMaxSpeed, 64);
    EXPECT_EQ(shot->ros->rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
    s.p.g.tick();
    EXPECT_FALSE(Shooting::bullet(shot).MBul_Wait);
    EXPECT_NE(shot->ros->rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
    EXPECT_NE(shot->ros->rsFlags & CRSpr::RSFLAG_RAMBO, 0);
    // A speed of 64 covers 8 pixels in one loop, and direction 0 is to the right: 100 + 8.
    EXPECT_EQ(shot->hoX, 108) << "it moves in the loop it starts";
}

TEST(MoveShot, WaitsForTheShootAnimationOrTheShootersEnd) {
    Shooting s(true);
    CObject* shooter = s.p.object(0);
    // Forced before the shot is made, so the shooter is already in its shoot animation when the
    // shot first looks.
    shooter->roa->animation_Force(CAnim::ANIMID_SHOOT);
    ASSERT_EQ(shooter->roa->raAnimOn, CAnim::ANIMID_SHOOT);
    CObject* shot = s.shoot(100, 200, 64);
    ASSERT_NE(shot, nullptr);
    // Three loops without any movement show that the wait is checked again in each loop.
    s.p.g.tick(3);
    EXPECT_TRUE(Shooting::bullet(shot).MBul_Wait);
    EXPECT_EQ(shot->hoX, 100);
    // No tick follows. Killing the shooter has to release the shot by itself, and the shot must
    // drop its link because the object behind it goes away.
    s.p.run().f_KillObject(0, false);
    EXPECT_FALSE(Shooting::bullet(shot).MBul_Wait) << "started when its shooter is killed";
    EXPECT_TRUE(Shooting::bullet(shot).MBul_ShootObject.empty());
    EXPECT_NE(shot->ros->rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
}

// The margin is 64 pixels on each side and the border value still lives: 640 + 64 = 704 and 480 +
// 64 = 544 stay, one pixel more dies.
TEST(MoveShot, DiesPastTheLevelsMargin) {
    const struct Case {
        int x, y;
        bool lives;
    } cases[] = {
        {-64, 100, true}, {-65, 100, false}, {704, 100, true}, {705, 100, false},
        {100, -64, true}, {100, -65, false}, {100, 544, true}, {100, 545, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Shooting s(false);
        // Speed 0 keeps the shot where it was made, so the listed position is the one that is
        // tested.
        CObject* shot = s.shoot(c.x, c.y, 0);
        ASSERT_NE(shot, nullptr);
        // Read before the tick, because the shot may be gone after it.
        const int slot = shot->hoNumber;
        s.p.g.tick();
        EXPECT_EQ(s.p.object(slot) != nullptr, c.lives);
    }
}

} // namespace
