// The mouse movement: the object under the pointer inside its box, the
// speed and direction shown from the distance moved, and the speed kept for
// a while after the pointer stops.
#include <gtest/gtest.h>

#include <string>

#include "KindFixture.h"
#include "Movements/CMoveDefMouse.h"
#include "Movements/CMoveMouse.h"

using namespace kindtest;

namespace {

// The box runs from 50 left of the start to 100 right of it, 20 above to
// 40 below.
CMoveDefMouse definition(int dx = -50, int fx = 100, int dy = -20, int fy = 40, int control = 1) {
    // A negative offset reaches left or up and a positive one right or down, so a start at (100,
    // 100) bounds the pointer to x 50..200 and y 80..140.
    CMoveDefMouse d;
    d.setData(1, control, 1, 0, 0);
    d.mmDx = dx;
    d.mmFx = fx;
    d.mmDy = dy;
    d.mmFy = fy;
    return d;
}

// One pointer position and what a single loop must make of it. The mouse fields are the input, and
// x, y, speed and dir are the expected state of the object.
struct FollowCase {
    std::string name;
    int mouseX, mouseY;
    int x, y;
    int speed, dir;
};

// The speed is four times the sum of the two distances, capped at 250: 10 right and 5 down give
// (10 + 5) * 4 = 60, and 40 right and 23 down give 252, shown as 250. Directions count from 0 at
// the right through 8 at the top and 16 at the left.
TEST(MouseMovement, FollowsThePointerInsideItsBox) {
    const FollowCase cases[] = {
        {"10 right and 5 down", 110, 105, 110, 105, 60, 30},
        {"1 right", 101, 100, 101, 100, 4, 28},
        {"2 right", 102, 100, 102, 100, 8, 30},
        {"3 right", 103, 100, 103, 100, 12, 30},
        {"4 right", 104, 100, 104, 100, 16, 31},
        {"10 right", 110, 100, 110, 100, 40, 31},
        {"11 right", 111, 100, 111, 100, 44, 0},
        {"1 left", 99, 100, 99, 100, 4, 20},
        {"2 left", 98, 100, 98, 100, 8, 18},
        {"4 left", 96, 100, 96, 100, 16, 17},
        {"11 left", 89, 100, 89, 100, 44, 16},
        {"straight up", 100, 90, 100, 90, 40, 8},
        {"63 pixels show 250", 140, 123, 140, 123, 250, 29},
        {"kept inside the box", 500, -300, 200, 80, 250, 1},
        {"at the pointer: no speed, the direction kept", 100, 100, 100, 100, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, because the shown speed and the direction carry over from one
        // loop to the next.
        Kinds w;
        auto def = definition();
        // The start direction 7 differs from the other expected directions, so the last case can
        // tell a kept direction from a computed one.
        auto& mv = w.mover<CMoveMouse>(def, 100, 100, 7);
        w.run.playerInput.rh2MouseX = c.mouseX;
        w.run.playerInput.rh2MouseY = c.mouseY;
        w.loop(*mv.hoPtr);
        EXPECT_EQ(mv.hoPtr->hoX, c.x);
        EXPECT_EQ(mv.hoPtr->hoY, c.y);
        EXPECT_EQ(mv.hoPtr->roc->rcSpeed, c.speed);
        EXPECT_EQ(mv.hoPtr->roc->rcDir, c.dir);
    }
}

// The right bound is the start x of 100 plus 100. A box that followed the object to 400 would
// reach 500 and let it stand at 450.
TEST(MouseMovement, TheBoxStaysWhereItWasSet) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<CMoveMouse>(def);
    mv.setXPosition(400);
    w.run.playerInput.rh2MouseX = 450;
    w.run.playerInput.rh2MouseY = 100;
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->hoX, 200);
}

// Here the left bound is 130 and the right one 110. The pointer at 0 is first raised to 130 and
// then lowered to 110, so the bound applied last wins. The same order gives 105 for y.
TEST(MouseMovement, ABoxTurnedInsideOutPinsToItsRightAndBottomBounds) {
    Kinds w;
    auto def = definition(30, 10, 25, 5);
    auto& mv = w.mover<CMoveMouse>(def);
    w.run.playerInput.rh2MouseX = 0;
    w.run.playerInput.rh2MouseY = 0;
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->hoX, 110);
    EXPECT_EQ(mv.hoPtr->hoY, 105);
}

// The move of 5 pixels shows 5 * 4 = 20 in the first loop. The pointer then rests, the speed
// survives nine loops and drops to 0 in the tenth.
TEST(MouseMovement, TheLastSpeedShowsNineMoreLoops) {
    Kinds w;
    auto def = definition();
    auto& mv = w.mover<CMoveMouse>(def);
    w.run.playerInput.rh2MouseX = 105;
    w.run.playerInput.rh2MouseY = 100;
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 20);
    w.loop(*mv.hoPtr, 9);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 20);
    w.loop(*mv.hoPtr);
    EXPECT_EQ(mv.hoPtr->roc->rcSpeed, 0);
}

// The movement of player 1 reads mask entry 0, which is cleared here, so its object stays at the
// start. Player 0 has no mask entry to hold it back.
TEST(MouseMovement, PlayerZeroFollowsAndAMaskedPlayerDoesNot) {
    Kinds w;
    auto free = definition(-50, 100, -20, 40, 0);
    auto& a = w.mover<CMoveMouse>(free);
    auto held = definition();
    auto& b = w.mover<CMoveMouse>(held);
    w.run.playerInput.rh2InputMask[0] = 0;
    w.run.playerInput.rh2MouseX = 120;
    w.run.playerInput.rh2MouseY = 100;
    w.loop(*a.hoPtr);
    w.loop(*b.hoPtr);
    EXPECT_EQ(a.hoPtr->hoX, 120);
    EXPECT_EQ(b.hoPtr->hoX, 100);
}

} // namespace
