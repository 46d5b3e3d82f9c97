// Movement kinds played from a data file written from its JSON description:
// a hero held right by the keys, a patrol on a path with a pause, a ball on
// its course, an object that follows the pointer inside its box, and a
// platform walker that falls until a ladder catches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

#include "Movements/CMovePlatform.h"
#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Support/Played.h"
#include "writer/JsonDescription.h"

namespace {

const char* kGame = R"({
  "header": { "frameRate": 50 },
  "images": [
    { "handle": 0, "width": 16, "height": 16, "xSpot": 8, "ySpot": 8, "color": "#FFFFFF" },
    { "handle": 1, "width": 16, "height": 32, "xSpot": 8, "ySpot": 32, "color": "#FFCC00" }
  ],
  "objects": [
    { "handle": 0, "name": "Ladder",
      "quickBackdrop": { "width": 20, "height": 100, "colour": "#886633", "obstacle": "ladder" } },
    { "handle": 1, "type": 2, "name": "Hero",
      "common": { "animations": [{ "directions": [{ "frames": [0] }] }],
                  "movements": [{ "type": "MVTYPE_GENERIC", "control": 1,
                                  "params": { "mgSpeed": 8, "mgAcc": 27, "mgDec": 27, "mgDir": -1 } }] } },
    { "handle": 2, "type": 2, "name": "Patrol",
      "common": { "animations": [{ "directions": [{ "frames": [0] }] }],
                  "movements": [{ "type": "MVTYPE_TAPED", "params": { "mtMaxSpeed": 100 },
                                  "steps": [{ "mdSpeed": 16, "mdDx": 40 },
                                            { "mdSpeed": 8, "mdDy": 40, "mdPause": 3, "mdName": "corner" }] }] } },
    { "handle": 3, "type": 2, "name": "Ball",
      "common": { "animations": [{ "directions": [{ "frames": [0] }] }],
                  "movements": [{ "type": "MVTYPE_BALL", "dirAtStart": 16,
                                  "params": { "mbSpeed": 16, "mbAngles": 2 } }] } },
    { "handle": 4, "type": 2, "name": "Pointer",
      "common": { "animations": [{ "directions": [{ "frames": [0] }] }],
                  "movements": [{ "type": "MVTYPE_MOUSE", "control": 1,
                                  "params": { "mmDx": -50, "mmFx": 50, "mmDy": -50, "mmFy": 50 } }] } },
    { "handle": 5, "type": 2, "name": "Walker",
      "common": { "animations": [{ "directions": [{ "frames": [1] }] }],
                  "movements": [{ "type": "MVTYPE_PLATFORM", "control": 2,
                                  "params": { "mpSpeed": 20, "mpAcc": 27, "mpDec": 27, "mpJumpControl": 2,
                                              "mpGravity": 10, "mpJump": 20 } }] } }
  ],
  "frames": [{
    "levelObjects": [
      { "handle": 0, "oiHandle": 0, "x": 490, "y": 200 },
      { "handle": 1, "oiHandle": 1, "x": 100, "y": 100 },
      { "handle": 2, "oiHandle": 2, "x": 100, "y": 300 },
      { "handle": 3, "oiHandle": 3, "x": 300, "y": 100 },
      { "handle": 4, "oiHandle": 4, "x": 300, "y": 300 },
      { "handle": 5, "oiHandle": 5, "x": 500, "y": 50 }
    ],
    "events": { "players": 2 }
  }]
})";

struct Played : support::Played {
    Played() : support::Played(writer::parseAppDescription(nlohmann::json::parse(kGame), ".")) {}
    // The first object of the definition of that name.
    CObject& object(std::u16string_view name) const {
        CObject* o = first(name);
        if (o == nullptr) throw std::runtime_error("no object of that definition");
        return *o;
    }
};

TEST(KindsPlayed, AHeroHeldRightStandsWhereItsAccelerationPutsIt) {
    Played p;
    CObject& hero = p.object(u"Hero");
    const int x = hero.hoX;
    p.g.host.keyDown(39);
    // Speeds 1 to 8, then 8 four times: 68 eighths of a pixel.
    p.g.tick(12);
    EXPECT_EQ(hero.hoX, x + 8);
    EXPECT_EQ(hero.hoCalculX, 0x8000);
    EXPECT_EQ(hero.hoY, 100);
    EXPECT_EQ(hero.roc->rcSpeed, 8);
}

TEST(KindsPlayed, APatrolFollowsItsPathAndWaitsAtTheNode) {
    Played p;
    CObject& patrol = p.object(u"Patrol");
    // The first tick moved it 2 pixels; the corner is reached 19 ticks on.
    EXPECT_EQ(patrol.hoX, 102);
    p.g.tick(19);
    EXPECT_EQ(patrol.hoX, 140);
    EXPECT_EQ(patrol.hoY, 300);
    ASSERT_TRUE(patrol.hoMT_NodeName);
    EXPECT_EQ(*patrol.hoMT_NodeName, u"corner");
    // 60 ms at 20 ms a tick: two ticks wait, the third moves on.
    p.g.tick(2);
    EXPECT_EQ(patrol.hoY, 300);
    p.g.tick();
    EXPECT_EQ(patrol.hoY, 301);
    p.g.tick(50);
    EXPECT_EQ(patrol.hoX, 140);
    EXPECT_EQ(patrol.hoY, 340);
}

TEST(KindsPlayed, ABallKeepsItsCourse) {
    Played p;
    CObject& ball = p.object(u"Ball");
    p.g.tick(9);
    // Ten loops at speed 16 up-right: 92672 units of 1/65536 pixel a loop
    // on each axis.
    EXPECT_EQ(ball.roc->rcDir, 4);
    EXPECT_EQ(ball.hoX, 314);
    EXPECT_EQ(ball.hoCalculX, 9216);
    EXPECT_EQ(ball.hoY, 85);
    EXPECT_EQ(ball.hoCalculY, 56320);
}

TEST(KindsPlayed, AMouseSteeredObjectFollowsThePointerInsideItsBox) {
    Played p;
    CObject& pointer = p.object(u"Pointer");
    p.g.host.mouseMove(320, 290);
    p.g.tick();
    EXPECT_EQ(pointer.hoX, 320);
    EXPECT_EQ(pointer.hoY, 290);
    p.g.host.mouseMove(600, 100);
    p.g.tick();
    EXPECT_EQ(pointer.hoX, 350);
    EXPECT_EQ(pointer.hoY, 250);
}

TEST(KindsPlayed, AWalkerFallsUntilALadderCatchesIt) {
    Played p;
    CObject& walker = p.object(u"Walker");
    auto& mv = *static_cast<CMovePlatform*>(walker.rom->rmMovement.get());
    p.g.tick(10);
    EXPECT_EQ(mv.MP_Type, CMovePlatform::MPTYPE_FALL);
    EXPECT_GT(walker.hoY, 50);
    p.g.tick(60);
    EXPECT_EQ(mv.MP_Type, CMovePlatform::MPTYPE_CLIMB);
    EXPECT_GE(walker.hoY, 200);
    EXPECT_LT(walker.hoY, 210);
}

TEST(KindsPlayed, NoKindSwitchesTheCollisionPassOn) {
    Played p;
    p.g.host.keyDown(39);
    p.g.tick(30);
    for (CObject* o : p.g.run().rhObjectList) {
        if (o == nullptr || o->hoOiList == nullptr) continue;
        SCOPED_TRACE(o->hoOi);
        EXPECT_EQ(o->hoOiList->oilLimitFlags, 0);
        EXPECT_EQ(o->hoLimitFlags, 0);
    }
}

} // namespace
