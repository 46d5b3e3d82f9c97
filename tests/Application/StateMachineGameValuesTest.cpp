// The game-wide values that the restart step of the state machine makes:
// lives, scores, global values and strings, their growth and bounds, and the
// tables a sub-application shares with its parents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateMachineFixture.h"
#include "writer/EventWriter.h"

using statetest::frames;
using statetest::Game;

namespace {

// The description takes plain counts, the file holds their complements, and initGlobal complements
// them back: 3 is stored as -4, and ~-4 = 3. It is called directly here, as it needs a loaded
// application but no started game.
TEST(StateMachineGameValues, LivesAndScoresFromTheirStoredComplements) {
    const std::pair<int32_t, int32_t> cases[] = {{3, 3}, {0, 0}, {1000, 1000}};
    for (auto [initial, expected] : cases) {
        auto d = frames(1);
        d.header->initialLives = initial;
        d.header->initialScore = initial;
        auto app = apptest::loadApp(d);
        app->initGlobal();
        ASSERT_NE(app->getLives(), nullptr);
        for (int32_t lives : *app->getLives())
            EXPECT_EQ(lives, expected);
        for (int32_t score : *app->getScores())
            EXPECT_EQ(score, expected);
        for (const auto& name : app->playerNames)
            EXPECT_TRUE(name.empty());
    }
    // The file stores complements: a stored -4 gives 3 lives, a stored 0 -1.
    const std::pair<int32_t, int32_t> stored[] = {{-4, 3}, {0, -1}};
    for (auto [complement, expected] : stored) {
        auto app = apptest::loadApp(frames(1));
        // Setting the loaded fields themselves checks the complement without the writer's part in
        // it.
        app->gaLivesInit = complement;
        app->gaScoreInit = complement;
        app->initGlobal();
        EXPECT_EQ((*app->getLives())[2], expected);
        EXPECT_EQ((*app->getScores())[0], expected);
    }
}

TEST(StateMachineGameValues, GlobalValuesGrowOnDemandWithinTheirBounds) {
    auto d = frames(1);
    d.globalValues = {7, -1, 9};
    d.globalValueTypes = {0, 1, 0}; // the type of a real is not looked at
    d.globalStrings = {u"a", u"b"};
    auto app = apptest::loadApp(d);
    app->initGlobal();
    EXPECT_EQ(app->getNGlobalValues(), 3);
    EXPECT_EQ(app->getGlobalValueAt(1).getType(), CValue::TYPE_INT);
    EXPECT_EQ(app->getGlobalValueAt(1).getInt(), -1);

    // A mere read past the end grows the table too: index 5 turns three entries into six, and the
    // new ones are integers of 0.
    EXPECT_EQ(app->getGlobalValueAt(5).getInt(), 0);
    EXPECT_EQ(app->getNGlobalValues(), 6);
    EXPECT_EQ(app->getGlobalValueAt(4).getType(), CValue::TYPE_INT);

    // In place: the value answered is the stored one.
    app->getGlobalValueAt(0).addInt(1);
    EXPECT_EQ(app->getGlobalValueAt(0).getInt(), 8);
    app->setGlobalValueDoubleAt(2, 2.5);
    EXPECT_EQ(app->getGlobalValueAt(2).getType(), CValue::TYPE_DOUBLE);
    app->setGlobalValueAt(3, CValue(44));
    EXPECT_EQ(app->getGlobalValueAt(3).getInt(), 44);
    // 1000 is the highest index accepted, so the table is at its full size with 1001 entries.
    app->setGlobalValueIntAt(1000, 5);
    EXPECT_EQ(app->getNGlobalValues(), 1001);

    // One index below the range, the first above it and one far beyond. Reads of values there
    // share the single scratch value tempGValue, writes must neither grow a table nor, for
    // strings, be read back, and the check functions answer null.
    for (int outside : {-1, 1001, 1 << 30}) {
        SCOPED_TRACE(outside);
        CValue& scratch = app->getGlobalValueAt(outside);
        EXPECT_EQ(&scratch, &app->tempGValue);
        app->setGlobalValueIntAt(outside, 3);
        app->setGlobalStringAt(outside, u"x");
        EXPECT_EQ(app->getGlobalStringAt(outside), u"");
        EXPECT_EQ(app->getNGlobalValues(), 1001);
        EXPECT_EQ(app->checkGlobalValue(outside), nullptr);
        EXPECT_EQ(app->checkGlobalString(outside), nullptr);
    }

    EXPECT_EQ(app->getGlobalStringAt(1), u"b");
    EXPECT_EQ(app->getGlobalStringAt(4), u"");
    EXPECT_EQ(app->getNGlobalStrings(), 5);
    app->setGlobalStringAt(0, u"z");
    EXPECT_EQ(app->getGlobalStringAt(0), u"z");
}

TEST(StateMachineGameValues, ANewGameMakesThemAgain) {
    auto d = frames(2);
    d.globalValues = {1};
    d.globalStrings = {u"first"};
    d.header->initialLives = 3;
    Game g(d);
    g.start();
    g.tick();
    g.app->getGlobalValueAt(0).forceInt(50);
    g.app->setGlobalStringAt(0, u"changed");
    (*g.app->getLives())[0] = 1;

    // Frame changes keep them.
    g.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    // An exit code set in rhQuit takes effect in the next tick, which both ends the frame and
    // starts the one that follows.
    g.tick();
    EXPECT_EQ(g.app->getGlobalValueAt(0).getInt(), 50);
    EXPECT_EQ((*g.app->getLives())[0], 1);

    g.run().rhQuit = CRun::LOOPEXIT_NEWGAME;
    g.tick();
    // The game stood in frame 1 before this tick, so 0 shows that a new game returns to the first
    // frame.
    EXPECT_EQ(g.app->currentFrame, 0);
    EXPECT_EQ(g.app->getGlobalValueAt(0).getInt(), 1);
    EXPECT_EQ(g.app->getGlobalStringAt(0), u"first");
    EXPECT_EQ((*g.app->getLives())[0], 3);
}

// A child shares a table with the nearest ancestor that holds one.
TEST(StateMachineGameValues, SharedTablesAreTheAncestorsOwn) {
    auto d = frames(1);
    d.globalValues = {0, 0, 0};
    d.globalStrings = {u"root"};
    auto root = apptest::loadApp(d);
    auto child = apptest::loadApp(d);
    auto grandchild = apptest::loadApp(d);
    // Links and options must be set before initGlobal, which decides by them whether an
    // application makes its own tables. The parent is held by a plain pointer, so the root is
    // declared first and destroyed last.
    child->parentApp = root.app.get();
    child->parentOptions = CRunApp::ZUBF_SHARE_GLOBALVALUES | CRunApp::ZUBF_SHARE_LIVES;
    grandchild->parentApp = child.app.get();
    grandchild->parentOptions = CRunApp::ZUBF_SHARE_GLOBALVALUES | CRunApp::ZUBF_SHARE_SCORES;
    root->initGlobal();
    child->initGlobal();
    grandchild->initGlobal();

    // The child has no table of its own and the counts cover only its own, hence 0, while access
    // by index goes up to the root.
    EXPECT_EQ(child->gValues, nullptr);
    EXPECT_EQ(child->getNGlobalValues(), 0);
    EXPECT_EQ(child->getNGlobalStrings(), 0);
    child->setGlobalValueIntAt(2, 77);
    EXPECT_EQ(root->getGlobalValueAt(2).getInt(), 77);
    // The option for global values covers the strings as well. The lookup passes over the child,
    // which holds none, and reaches the root.
    grandchild->setGlobalStringAt(0, u"deep");
    EXPECT_EQ(root->getGlobalStringAt(0), u"deep");
    EXPECT_EQ(grandchild->getGlobalValues(), root->getGlobalValues());

    EXPECT_EQ(child->getLives(), root->getLives());
    EXPECT_NE(child->getScores(), root->getScores());
    // The grandchild's own lives, and its parent's scores.
    EXPECT_EQ(grandchild->getScores(), child->getScores());
    EXPECT_NE(grandchild->getLives(), root->getLives());

    // A root never shares, whatever its options say.
    root->parentOptions = CRunApp::ZUBF_SHARE_GLOBALVALUES;
    root->initGlobal();
    EXPECT_NE(root->gValues, nullptr);
}

TEST(StateMachineGameValues, EventLinesSurviveARestart) {
    writer::EventBlockDesc block;
    writer::EventLineDesc line;
    writer::ConditionDesc always;
    always.code = (-6 << 16) | 0xFFFF; // a condition the program has a class for
    line.conditions.push_back(always);
    block.lines = {line, line, line};
    auto d = frames(2);
    // Both frames get the same block, so the checks on the lines hold whichever frame a step ends
    // in.
    for (auto& f : d.frames)
        f.eventBlock = writer::writeEventBlock(block, false);
    Game g(d);
    g.start();
    g.tick();
    const CEventProgram* program = g.app->frame->evtProg.get();
    ASSERT_EQ(program->events.size(), 3u);
    EXPECT_TRUE(program->bReady);

    // The order matters, as each step starts from the frame the last one left: LOOPEXIT_PREVLEVEL
    // in frame 0 starts that frame again, but after the move to frame 1 it goes back to 0.
    struct Step {
        std::string name;
        int code;
        bool sameProgram;
    } steps[] = {
        {"restart in place", CRun::LOOPEXIT_RESTART, true},
        {"the same frame again", CRun::LOOPEXIT_PREVLEVEL, true},
        {"another frame", CRun::LOOPEXIT_NEXTLEVEL, false},
        {"back again, read anew", CRun::LOOPEXIT_PREVLEVEL, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        g.run().rhQuit = s.code;
        g.tick();
        // Only a kept program is compared by address. A new one may be allocated where the old one
        // was freed, so a check that the addresses differ would be unreliable.
        if (s.sameProgram) {
            EXPECT_EQ(g.app->frame->evtProg.get(), program);
        }
        program = g.app->frame->evtProg.get();
        ASSERT_EQ(program->events.size(), 3u);
        ASSERT_EQ(program->events[2]->evgEvents.size(), 1u);
        ASSERT_NE(program->events[2]->evgEvents[0], nullptr);
        EXPECT_EQ(program->events[2]->evgEvents[0]->evtCode, always.code);
        EXPECT_TRUE(program->bReady);
        // Whether kept or read anew, the program must point to the run header now in use.
        EXPECT_EQ(program->rhPtr, g.app->run.get());
    }
}

} // namespace
