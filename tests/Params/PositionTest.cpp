// Position parameters resolved to a place, a layer and a direction: absolute
// ones, ones relative to the object the parent's cursor serves, and the
// kill-zone test.
#include <gtest/gtest.h>

#include <memory>

#include "Application/CRunFrame.h"
#include "Events/RunFixture.h"
#include "Frame/CLayer.h"
#include "Movements/CMove.h"
#include "Params/CPosition.h"
#include "Params/CPositionInfo.h"

namespace {

using namespace runtest;

// A frame of three layers, a parent sprite at 100, 50 on layer 1 facing direction 8, and a kill
// zone from -10 to 200 on both axes. The expected numbers below all follow from these. The frame
// is a member, so it is built after World, whose application it needs.
struct PositionWorld : World {
    PositionWorld() : frame(app.app.get()) {
        for (int i = 0; i < 3; ++i)
            frame.layers.push_back(std::make_unique<CLayer>(app.app.get()));
        run.rhFrame = &frame;
        parentOil = definition(10, OBJ_SPR);
        parent = object(parentOil);
        parent->hoX = 100;
        parent->hoY = 50;
        parent->hoLayer = 1;
        parent->roc = std::make_unique<CRCom>();
        parent->roc->rcDir = 8;
        run.rh3XMinimumKill = -10;
        run.rh3XMaximumKill = 200;
        run.rh3YMinimumKill = -10;
        run.rh3YMaximumKill = 200;
        assemble();
        prog.rh2EventCount = 1;
        prog.rh2ActionCount = 1;
    }
    CRunFrame frame;
    int parentOil = 0;
    CObject* parent = nullptr;
};

// A parent number of -1 marks the place as absolute. posDir is a mask of allowed directions, so
// the default 1 << 3 allows direction 3 alone.
CPosition absolute(int x, int y, int layer, int dirs = 1 << 3) {
    CPosition p;
    p.posOINUMParent = -1;
    p.posX = x;
    p.posY = y;
    p.posLayer = layer;
    p.posDir = dirs;
    return p;
}

// The parent is looked up through posOiList. The parent number stays 10 even when the list entry
// belongs to another definition, as the test without a parent shows. posLayer is left alone, since
// the layer comes from the parent.
CPosition relative(int oil, int flags, int x, int y) {
    CPosition p;
    p.posOINUMParent = 10;
    p.posOiList = oil;
    p.posFlags = flags;
    p.posX = x;
    p.posY = y;
    p.posDir = 1 << 5;
    return p;
}

TEST(Positions, AbsolutePlacesKeepToTheFrameLayers) {
    // A layer past the end becomes the last one, index 2 of three, while a negative one is passed
    // on unchanged. Flags 1 and 16 both resolve the direction.
    struct Case {
        const char* name;
        int layer, flags;
        int wantLayer, wantDir;
    } cases[] = {
        {"layer 5 of 3", 5, 1, 2, 3},
        {"a negative layer stays", -1, 1, -1, 3},
        {"flags 0 leave the direction as made", 1, 0, 1, 77},
        {"a single allowed direction", 0, 16, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PositionWorld w;
        CPosition p = absolute(30, 40, c.layer);
        CPositionInfo info;
        // 77 is not the number of a bit in a 32-bit mask, so finding it afterwards proves that the
        // direction was not written.
        info.dir = 77;
        const int seed = w.run.randomGenerator.rh3Graine;
        EXPECT_TRUE(p.read_Position(&w.run, c.flags, info));
        EXPECT_EQ(info.x, 30);
        EXPECT_EQ(info.y, 40);
        EXPECT_EQ(info.layer, c.wantLayer);
        EXPECT_EQ(info.dir, c.wantDir);
        EXPECT_FALSE(info.bRepeat);
        // One allowed direction draws no random number.
        EXPECT_EQ(w.run.randomGenerator.rh3Graine, seed);
    }
    // Several allowed: one draw picks among them.
    PositionWorld w;
    CPosition p = absolute(0, 0, 0, (1 << 4) | (1 << 20));
    CPositionInfo info;
    // The seed changes with a draw, so comparing it shows whether the random generator was used.
    const int seed = w.run.randomGenerator.rh3Graine;
    p.read_Position(&w.run, 1, info);
    EXPECT_TRUE(info.dir == 4 || info.dir == 20);
    EXPECT_NE(w.run.randomGenerator.rh3Graine, seed);
    // The mask still allows 4 and 20, and info still holds one of them. The flag overrides both
    // and gives -1.
    p.posFlags = CPosition::CPF_DEFAULTDIR;
    p.read_Position(&w.run, 1, info);
    EXPECT_EQ(info.dir, -1);
}

TEST(Positions, RelativePlacesStartFromTheServedParent) {
    // A plain offset adds up: 100 + 5 and 50 - 7. In the polar form the slope is the distance and
    // x and y are ignored; the angle is added to the parent's direction, 8 + 8 = 16. That only
    // places the point, and the resulting direction still comes from the mask, bit 5.
    struct Case {
        const char* name;
        int flags;
        int x, y;
        int slope, angle;
        int wantX, wantY, wantDir;
    } cases[] = {
        {"offset", 0, 5, -7, 0, 0, 105, 43, 5},
        {"polar with slope 0: the parent's place", CPosition::CPF_DIRECTION, 5, -7, 0, 3, 100, 50, 5},
        {"polar: parent's direction plus the angle", CPosition::CPF_DIRECTION, 0, 0, 64, 8, 100 + CMove::getDeltaX(64, 16),
         50 + CMove::getDeltaY(64, 16), 5},
        {"the parent's direction", CPosition::CPF_INITIALDIR, 0, 0, 0, 0, 100, 50, 8},
        {"the default direction", CPosition::CPF_DEFAULTDIR, 0, 0, 0, 0, 100, 50, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PositionWorld w;
        CPosition p = relative(w.parentOil, c.flags, c.x, c.y);
        p.posSlope = c.slope;
        p.posAngle = c.angle;
        CPositionInfo info;
        // Set beforehand so that the check below can see read_Position clear it.
        w.prog.rh2EnablePick = true;
        EXPECT_TRUE(p.read_Position(&w.run, 1, info));
        EXPECT_EQ(info.x, c.wantX);
        EXPECT_EQ(info.y, c.wantY);
        EXPECT_EQ(info.layer, 1);
        EXPECT_EQ(info.dir, c.wantDir);
        EXPECT_FALSE(w.prog.rh2EnablePick);
    }
}

TEST(Positions, NoParentOrOutsideTheKillZoneFails) {
    PositionWorld w;
    // A definition with nothing to serve.
    const int empty = w.definition(11, OBJ_SPR);
    // Assembled again because a definition was added after the constructor did so.
    w.assemble();
    CPosition none = relative(empty, 0, 0, 0);
    CPositionInfo info;
    EXPECT_FALSE(none.read_Position(&w.run, 1, info));
    EXPECT_EQ(info.layer, -1);

    // The limits belong to the zone: 200 and -10 pass, 201 and -11 fail. Flag 2 asks for this test
    // and flag 1 does not.
    struct Case {
        int x, y;
        bool passes;
    } cases[] = {{200, 200, true}, {-10, -10, true}, {201, 0, false}, {0, -11, false}};
    for (const auto& c : cases) {
        CPosition p = absolute(c.x, c.y, 0);
        CPositionInfo at;
        EXPECT_EQ(p.read_Position(&w.run, 2, at), c.passes) << c.x << "," << c.y;
        // Without the test every place passes.
        EXPECT_TRUE(p.read_Position(&w.run, 1, at));
    }
}

} // namespace
