// Movement kinds stepped by hand in a run built for the test: objects with
// a box, their common record and movement component, the players' controls
// and the pointer set directly, and one call of move per loop as the frame's
// object pass makes it.
#pragma once

#include <memory>

#include "../Events/RunFixture.h"
#include "Application/CRunFrame.h"
#include "Movements/CMove.h"
#include "Movements/CMoveDef.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace kindtest {

constexpr int UP = 1;
constexpr int DOWN = 2;
constexpr int LEFT = 4;
constexpr int RIGHT = 8;
constexpr int FIRE1 = 16;
constexpr int FIRE2 = 32;

struct Kinds : runtest::World {
    Kinds() : frame(app.app.get()) {
        // A frame without layers: no backdrop or ladder anywhere.
        run.rhFrame = &frame;
        oil = definition(10, runtest::OBJ_SPR);
        run.playerInput.rh2InputMask.fill(255);
        run.playerInput.rhNPlayers = 1;
    }

    // A 16 x 16 object whose hot spot is its centre, at (x, y), moved by
    // kind K from def. Answers the movement.
    template <class K> K& mover(CMoveDef& def, int x = 100, int y = 100, int dir = 0) {
        CObject* o = object(oil);
        o->hoAdRunHeader = &run;
        o->hoCreationId = ++creations;
        o->hoX = x;
        o->hoY = y;
        o->hoImgWidth = 16;
        o->hoImgHeight = 16;
        o->hoImgXSpot = 8;
        o->hoImgYSpot = 8;
        o->roc = std::make_unique<CRCom>();
        o->roc->init();
        o->roc->rcDir = dir;
        o->rom = std::make_unique<CRMvt>();
        auto k = std::make_unique<K>();
        K& kind = *k;
        o->rom->rmMovement = std::move(k);
        o->roc->rcMovementType = def.mvType;
        kind.init(o, &def);
        return kind;
    }

    // One game loop for the object: the loop stamp, the elapsed time, its
    // move, then the stamp the frame takes after the object pass.
    void loop(CObject& o, int n = 1, int elapsedMs = 20) {
        for (int i = 0; i < n; ++i) {
            ++run.rhLoopCount;
            run.rhTimerDelta = elapsedMs;
            o.rom->move();
            ++run.rh3CollisionCount;
        }
    }
    void controls(int bits) { run.playerInput.rhPlayer[0] = bits; }

    CRunFrame frame;
    int oil = 0;
    int creations = 0;
};

} // namespace kindtest
