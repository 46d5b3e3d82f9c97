// The input step of the game loop: the players' control bits from their
// keys, the frame's player count, control types, the mouse button of
// mouse-steered players, and what the input-changed events are raised with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/CEventProgram.h"
#include "InputFixture.h"

using inputtest::Game;
using inputtest::game;

namespace {

// Host key codes of player p's control keys (0-based).
int keyOf(int p, int k) {
    // Each player owns eight consecutive entries, so player p starts at p * 8: keyOf(1, 5) is
    // entry 13, code 50. The index k is also the bit the key sets in rhPlayer, 1 << k, which makes
    // up 0x01, right 0x08 and the four buttons 0x10 to 0x80.
    return inputtest::controlKeys()[static_cast<size_t>(p * 8 + k)];
}

// The control types and expected bits are indexed by player from 0. Type 5 reads the keys and type
// 0 is the mouse.
struct PlayersCase {
    std::string name;
    int nPlayers;
    std::array<int, 4> controlType;
    std::vector<int> held;       // host key codes
    std::array<int, 4> expected; // rhPlayer after one loop
};

// The expected values are sums of key bits: codes 38 and 16 are entries 0 and 4 of player 1, so
// 0x01 + 0x10 gives 0x11. The player count and the control type each silence a player on their
// own, so a held key counts only if both allow it.
TEST(PlayerInput, BitsFromTheControlKeys) {
    const PlayersCase cases[] = {
        {"player 1 up and fire 1", 1, {5, 5, 5, 5}, {38, 16}, {0x11, 0, 0, 0}},
        {"each key its own bit", 1, {5, 5, 5, 5}, {38, 40, 37, 39, 16, 17, 32, 13}, {0xFF, 0, 0, 0}},
        {"one player: the others read 0 whatever their keys",
         1,
         {5, 5, 5, 5},
         {keyOf(1, 0), keyOf(2, 1), keyOf(3, 2)},
         {0, 0, 0, 0}},
        {"four players",
         4,
         {5, 5, 5, 5},
         {keyOf(0, 3), keyOf(1, 0), keyOf(2, 7), keyOf(3, 4)},
         {0x08, 0x01, 0x80, 0x10}},
        {"three players: the fourth is masked", 3, {5, 5, 5, 5}, {keyOf(2, 1), keyOf(3, 1)}, {0, 0, 0x02, 0}},
        {"no players: no input at all", 0, {5, 5, 5, 5}, {38, keyOf(1, 0)}, {0, 0, 0, 0}},
        {"more players than there are masks every one", 5, {5, 5, 5, 5}, {38, keyOf(1, 0)}, {0, 0, 0, 0}},
        {"joystick types read the keys too", 2, {1, 4, 5, 5}, {40, keyOf(1, 2)}, {0x02, 0x04, 0, 0}},
        {"a mouse player reads no keys", 2, {0, 5, 5, 5}, {38, keyOf(1, 0)}, {0, 0x01, 0, 0}},
        {"an unknown type reads no keys", 2, {6, -1, 5, 5}, {38, keyOf(1, 0)}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = game(c.nPlayers);
        // The header has to be changed before Game is built, because its constructor loads and
        // starts the application from this description.
        d.header->controlType = c.controlType;
        Game g(d);
        // The first tick starts the frame, which clears the key buffer. Keys pressed before it
        // would be lost, so they go down after it and are read by the second tick.
        g.tick();
        for (int code : c.held)
            g.host.keyDown(code);
        g.tick();
        EXPECT_EQ(g.run().playerInput.rhPlayer, c.expected);
        EXPECT_EQ(g.run().playerInput.rh2NewPlayer, c.expected) << "everything changed from 0";
    }
}

TEST(PlayerInput, DataFileKeyCodesAreConverted) {
    // A control key stored as the left pointer button reads byte 260.
    auto d = game(1);
    // Entry 4 is button 1 of player 1, so the pointer button must come out as bit 0x10.
    d.header->controlKeys[4] = 1;
    Game g(d);
    EXPECT_EQ(g.app->pcCtrlKeys[4], CRunApp::KEY_LBUTTON);
    g.tick();
    g.host.mouseDown();
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x10);
}

// The input step looks at the key bytes once per loop, and here the byte is back to 0 by then. A
// press must last into a loop to count as player input.
TEST(PlayerInput, KeyPressedAndReleasedBetweenLoopsLeavesNoTrace) {
    Game g(game());
    g.tick();
    g.host.keyDown(38);
    g.host.keyUp(38);
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0);
    EXPECT_EQ(g.run().playerInput.rh2NewPlayer[0], 0);
}

// rh2OldPlayer holds the bits of the loop before, and rh2NewPlayer the bits that differ from it in
// either direction, released ones included.
TEST(PlayerInput, OldAndNewBitsFollowTheLoops) {
    Game g(game());
    g.tick();
    g.host.keyDown(39); // right
    g.tick();
    EXPECT_EQ(g.run().playerInput.rh2OldPlayer[0], 0);
    EXPECT_EQ(g.run().playerInput.rh2NewPlayer[0], 0x08);
    g.tick();
    EXPECT_EQ(g.run().playerInput.rh2OldPlayer[0], 0x08);
    EXPECT_EQ(g.run().playerInput.rh2NewPlayer[0], 0) << "held, not changed";
    g.host.keyUp(39);
    g.host.keyDown(37); // left
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x04);
    // Right went off and left came on between two loops, so both bits differ: 0x08 and 0x04 give
    // 0x0C.
    EXPECT_EQ(g.run().playerInput.rh2NewPlayer[0], 0x0C);
}

// The mask keeps the four directions and drops the buttons: up and button 1 make 0x11, and 0x0F
// leaves 0x01 of it.
TEST(PlayerInput, InputMaskFiltersThePlayer) {
    Game g(game());
    g.tick();
    g.run().playerInput.rh2InputMask[0] = 0x0F;
    g.host.keyDown(38);
    g.host.keyDown(16);
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x01);
}

// What the input-changed event sees: the last rhCurParam0 and rhCurOi that
// the step set. Sentinels show what the step leaves alone. The frame has no
// input-changed lines: a newly pressed button raises the event anyway,
// anything else touches nothing then.
struct EventCase {
    std::string name;
    std::vector<int> before; // held during the first loop
    std::vector<int> press, release;
    // The value -1 here, like 77 in curOi, means the sentinel must survive the loop.
    int param0;
    int curOi;
};

// Whether the event is raised depends on a newly pressed button, but the parameter carries all
// changed bits. Pressing Return (0x80) while releasing right (0x08) gives 0x88, although right is
// no longer held. Releasing button 1 while pressing down also changes two bits, but raises nothing
// because no button was pressed.
TEST(PlayerInput, InputChangedEventParameters) {
    constexpr int untouched = 77;
    const EventCase cases[] = {
        {"button 1 with right: both raises carry 0x18", {}, {16, 39}, {}, 0x18, 0},
        {"a button alone", {}, {17}, {}, 0x20, 0},
        {"a direction alone", {}, {38}, {}, -1, untouched},
        {"a button released", {16}, {}, {16}, -1, untouched},
        {"release a button, press a direction", {16}, {40}, {16}, -1, untouched},
        {"press a button, release a direction", {39}, {13}, {39}, 0x88, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(game());
        g.tick();
        for (int code : c.before)
            g.host.keyDown(code);
        g.tick();
        // The sentinels go in after the loop that sees the keys of before, since a button held
        // there raises the event itself and would overwrite them.
        g.run().rhEvtProg->rhCurOi = untouched;
        g.run().rhEvtProg->rhCurParam0 = -1;
        for (int code : c.press)
            g.host.keyDown(code);
        // Presses and releases both happen ahead of one tick, so the loop sees them as a single
        // change.
        for (int code : c.release)
            g.host.keyUp(code);
        g.tick();
        EXPECT_EQ(g.run().rhEvtProg->rhCurParam0, c.param0);
        EXPECT_EQ(g.run().rhEvtProg->rhCurOi, c.curOi);
    }
}

// rhCurOi is the player's index from 0, so player 2 gives 1, and its sixth key gives bit 0x20.
TEST(PlayerInput, SecondPlayerEventNamesThatPlayer) {
    Game g(game(2));
    g.tick();
    g.host.keyDown(keyOf(1, 5)); // player 2, fire 2
    g.tick();
    EXPECT_EQ(g.run().rhEvtProg->rhCurOi, 1);
    EXPECT_EQ(g.run().rhEvtProg->rhCurParam0, 0x20);
}

// rhMouseUsed has one bit per player, so 2 means the second player alone. The keys held for that
// player would make 0x71; the mouse takes over bits 0x10 and 0x20, which leaves 0x41 while the
// button is up and 0x51 once it is down. Button 3 (0x40) and the directions still come from the
// keys.
TEST(PlayerInput, MouseSteeredPlayerTakesTheFirstTwoButtonsFromTheMouse) {
    Game g(game(2));
    g.tick();
    g.run().playerInput.rhMouseUsed = 2; // player 2
    // Player 2's keys for buttons 1 and 2 (and up) are held, the mouse not.
    g.host.keyDown(keyOf(1, 0));
    g.host.keyDown(keyOf(1, 4));
    g.host.keyDown(keyOf(1, 5));
    g.host.keyDown(keyOf(1, 6));
    g.host.keyDown(keyOf(0, 4)); // player 1's button 1 stays a key
    g.tick();
    EXPECT_EQ(g.run().playerInput.rh2MouseKeys, 0);
    EXPECT_EQ(g.run().playerInput.rhPlayer[1], 0x41);
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x10);
    g.host.mouseDown();
    g.tick();
    EXPECT_EQ(g.run().playerInput.rh2MouseKeys, 0x10);
    EXPECT_EQ(g.run().playerInput.rhPlayer[1], 0x51);
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x10);
    // Leaving the window clears the button's byte without a release, so a steered player does not
    // keep firing.
    g.host.pointerLeave();
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[1], 0x41);
}

// Type 0 blocks the held up key, yet the mouse button still arrives as 0x10, so the mouse bits do
// not depend on the control type reading keys.
TEST(PlayerInput, MouseTypePlayerMovesByTheMouseAlone) {
    auto d = game(1);
    d.header->controlType = {0, 5, 5, 5};
    Game g(d);
    g.tick();
    g.run().playerInput.rhMouseUsed = 1;
    g.host.keyDown(38);
    g.host.mouseDown();
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer[0], 0x10);
}

// rhPlayer has four entries while sixteen bits are set here, so most of these bits name a player
// that has no entry.
TEST(PlayerInput, MouseBitsBeyondThePlayerCountReachNoPlayer) {
    Game g(game(1));
    g.tick();
    g.run().playerInput.rhMouseUsed = 0xFFFF; // more bits than players
    g.run().playerInput.rhNPlayers = 40;
    g.host.mouseDown();
    g.tick();
    EXPECT_EQ(g.run().playerInput.rhPlayer, (std::array<int, 4>{0, 0, 0, 0})) << "no mask row for 40 players";
}

// The host's pointer and the run's own count can disagree: during the pause the host shows the
// pointer while isMouseOn() still says hidden.
TEST(PlayerInput, MousePlayerPointerIsHiddenDuringTheFrameAndShownDuringAPause) {
    Game g(game(1));
    g.tick();
    g.run().playerInput.rhMouseUsed = 1;
    g.run().captureMouse();
    EXPECT_FALSE(g.run().isMouseOn());
    EXPECT_FALSE(g.host.pointerShown());
    g.run().rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    g.tick();
    EXPECT_TRUE(g.host.pointerShown());
    EXPECT_FALSE(g.run().isMouseOn()) << "the pause leaves the count alone";
}

// The lookup starts at the child and climbs one parent for each application whose own options have
// the sharing flag. A flag on the middle one therefore counts only if the child has it too.
TEST(Controls, SharedWithTheParentWhileTheOptionsSaySo) {
    auto parentDesc = game(1);
    parentDesc.header->controlType = {5, 0, 5, 5};
    parentDesc.header->controlKeys[0] = 87;
    auto parent = apptest::loadApp(parentDesc);
    auto middle = apptest::loadApp(game(1));
    auto child = apptest::loadApp(game(1));
    middle->parentApp = parent.app.get();
    child->parentApp = middle.app.get();
    struct Case {
        const char* name;
        int middleOptions, childOptions;
        CRunApp* owner;
    } cases[] = {
        {"not shared", 0, 0, child.app.get()},
        {"shared one level", 0, CRunApp::ZUBF_SHARE_PLAYERCTRLS, middle.app.get()},
        {"shared two levels", CRunApp::ZUBF_SHARE_PLAYERCTRLS, CRunApp::ZUBF_SHARE_PLAYERCTRLS,
         parent.app.get()},
        {"the walk stops where sharing stops", CRunApp::ZUBF_SHARE_PLAYERCTRLS, 0, child.app.get()},
        {"other options share nothing", 0, CRunApp::ZUBF_SHARE_LIVES | CRunApp::ZUBF_SHARE_SCORES,
         child.app.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        middle->parentOptions = c.middleOptions;
        child->parentOptions = c.childOptions;
        // Addresses are compared rather than contents, because the child and the middle
        // application hold equal settings and could not be told apart by value.
        EXPECT_EQ(child->getCtrlType(), &c.owner->pcCtrlType);
        EXPECT_EQ(child->getCtrlKeys(), &c.owner->pcCtrlKeys);
    }
    EXPECT_EQ((*parent->getCtrlType())[1], 0);
    EXPECT_EQ((*parent->getCtrlKeys())[0], 87);
}

// Unlike a key from the host, a second press of 65 without a release is queued again. Codes
// outside the buffer, 261 and -5, are dropped without a trace.
TEST(Controls, ForwardedKeysReachTheChildWithoutARepeatFilter) {
    Game g(game());
    g.tick();
    struct Step {
        int code;
        bool down;
        int byte;
        size_t queued;
    } steps[] = {{65, true, 1, 1}, {65, true, 1, 2}, {65, false, 0, 2}, {261, true, 0, 2}, {-5, false, 0, 2}};
    // No tick runs between the steps, so the queue is not emptied and the expected counts add up;
    // a release adds nothing.
    for (const Step& s : steps) {
        g.app->receiveKey(s.code, s.down);
        // The byte is looked up only for codes inside the buffer, as 261 or -5 would index outside
        // the array.
        if (s.code >= 0 && s.code < CRunApp::MAX_VK) {
            EXPECT_EQ(g.key(s.code), s.byte);
        }
        EXPECT_EQ(g.queued(), s.queued);
    }
    EXPECT_TRUE(g.app->keyNew);

    // Without a running frame a forwarded press sets its byte only.
    Game idle(game());
    idle.app->receiveKey(66, true);
    EXPECT_EQ(idle.key(66), 1);
    EXPECT_EQ(idle.queued(), 0u);
}

} // namespace
