// Event programs played from data files on the headless host: the
// start-of-frame lines, the lines evaluated every loop, and the frame change
// they ask for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "../Application/StateMachineFixture.h"
#include "Application/CRunFrame.h"
#include "Support/DefaultGame.h"
#include "writer/JsonDescription.h"

namespace {

writer::AppDesc game(const std::string& frames) {
    const std::string text =
        R"({ "header": { "frameRate": 50 }, "globalValues": [0, 0, 0], "frames": )" + frames + "}";
    return writer::parseAppDescription(nlohmann::json::parse(text), ".");
}

TEST(EventPlay, AStartOfFrameLineGoesToTheNextFrame) {
    statetest::Game g(game(R"([
      { "events": { "lines": [
          { "conditions": [{ "name": "CND_START" }],
            "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] },
                        { "name": "ACT_GOLEVEL", "params": [{ "frame": 2 }] }] } ] } },
      { "events": { "lines": [
          { "conditions": [{ "name": "CND_START" }],
            "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] } ] } }
    ])"));
    g.start();
    // The tick whose loop asks for the next frame also starts it.
    g.tick();
    EXPECT_EQ(g.app->currentFrame, 1);
    g.tick(3);
    EXPECT_EQ(g.app->currentFrame, 1);
    // Each start-of-frame line ran once.
    EXPECT_EQ(g.app->getGlobalValueAt(0).getInt(), 1);
    EXPECT_EQ(g.app->getGlobalValueAt(1).getInt(), 1);
}

TEST(EventPlay, LinesOnGlobalValuesEveryLoop) {
    statetest::Game g(game(R"([
      { "events": { "lines": [
          { "conditions": [{ "name": "CND_START" }],
            "actions": [{ "name": "ACT_SETVARGINT", "params": [{ "global": 0 }, { "value": 10 }] },
                        { "name": "ACT_SETVARGDBL", "params": [{ "global": 2 }, { "value": 0.0 }] }] },
          { "conditions": [{ "name": "CND_COMPAREGINT_LT", "flags": ["EVFLAGS_ALWAYS"],
                             "params": [{ "global": 0 }, { "value": 15 }] }],
            "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] },
                        { "name": "ACT_ADDVARGDBL", "params": [{ "global": 2 }, { "value": 0.25 }] }] },
          { "conditions": [{ "name": "CND_COMPAREGDBL_GE", "flags": ["EVFLAGS_ALWAYS"],
                             "params": [{ "global": 2 }, { "value": 1.0 }] },
                           { "name": "CND_ONCE" }],
            "actions": [{ "name": "ACT_SUBVARGINT", "params": [{ "global": 1 }, { "value": 3 }] }] },
          { "conditions": [{ "name": "CND_COMPAREGINT_EQ", "flags": ["EVFLAGS_ALWAYS"],
                             "params": [{ "global": 0 }, { "value": 15 }] },
                           { "name": "CND_NOTALWAYS" }],
            "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": 2 }] }] } ] } },
      {}
    ])"));
    g.start();
    struct Step {
        int ticks;
        int g0, g1;
        double g2;
        int frame;
    } steps[] = {
        {1, 11, 0, 0.25, 0},  {2, 13, 0, 0.75, 0},  {1, 14, -3, 1.0, 0},
        {1, 15, -3, 1.25, 1}, {5, 15, -3, 1.25, 1},
    };
    for (const auto& s : steps) {
        g.tick(s.ticks);
        EXPECT_EQ(g.app->getGlobalValueAt(0).getInt(), s.g0);
        EXPECT_EQ(g.app->getGlobalValueAt(1).getInt(), s.g1);
        EXPECT_DOUBLE_EQ(g.app->getGlobalValueAt(2).getDouble(), s.g2);
        EXPECT_EQ(g.app->currentFrame, s.frame);
    }
}

TEST(EventPlay, InactiveGroupsStayOut) {
    statetest::Game g(game(R"([
      { "events": { "lines": [
          { "conditions": [{ "name": "CND_GROUP", "params": [{ "group": { "id": 1, "flags": ["GRPFLAGS_INACTIVE"] } }] }] },
          { "conditions": [{ "name": "CND_START" }],
            "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] }] },
          { "conditions": [{ "name": "CND_ENDGROUP" }] },
          { "conditions": [{ "name": "CND_START" }],
            "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] } ] } }
    ])"));
    g.start();
    g.tick(2);
    EXPECT_EQ(g.app->getGlobalValueAt(0).getInt(), 0);
    EXPECT_EQ(g.app->getGlobalValueAt(1).getInt(), 1);
}

// The embedded game counts its frame starts in global value 0. Its title
// waits for a click on the play button; the level ends when the clock has
// run out three times and taken the three lives (a gem that floats away
// costs nothing), and the end frame's button plays again. A frame's first loop runs in the tick that ends the
// frame before.
TEST(EventPlay, TheDefaultGameMovesOnByItsLines) {
    support::DefaultGame g;
    CRunApp* app = g.app.app.get();
    EXPECT_EQ(app->currentFrame, 0);
    EXPECT_EQ(app->getGlobalValueAt(0).getInt(), 1);
    g.tick(600);
    EXPECT_EQ(app->currentFrame, 0);
    g.click(40, 40); // the sky is no button
    EXPECT_EQ(app->currentFrame, 0);
    g.tick(60); // a second click this soon would be a double click

    g.click(640, 340);
    EXPECT_EQ(app->currentFrame, 1);
    EXPECT_EQ(app->getGlobalValueAt(0).getInt(), 2);
    int loops = 0;
    while (app->currentFrame == 1 && loops < 6000) {
        g.tick();
        ++loops;
    }
    EXPECT_EQ(app->currentFrame, 2);
    // Three times the clock's 30 seconds at 60 loops a second (the level's
    // first loop ran in the tick of the click).
    EXPECT_GE(loops, 3 * 30 * 60 - 1);
    EXPECT_LT(loops, 3 * 31 * 60);
    EXPECT_EQ(app->getGlobalValueAt(0).getInt(), 3);
    EXPECT_EQ(app->getGlobalValueAt(2).getInt(), 0); // no gem was clicked

    g.click(640, 420);
    EXPECT_EQ(app->currentFrame, 1);
    EXPECT_EQ(app->getGlobalValueAt(0).getInt(), 4);
}

} // namespace
