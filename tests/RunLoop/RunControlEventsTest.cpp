// The events of run control, in the order a tick raises them for each exit
// code: end of frame (-2) at the end of the loop, end of application (-4)
// after the queued events, end of pause (-8) when a pause ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Application/StateMachineFixture.h"
#include "../Events/RunFixture.h"
#include "Application/CRunFrame.h"
#include "Events/EventCodes.h"

namespace {

using runtest::TestCnd;

// A started two-frame game whose first frame's program gets a line for each
// of the three events, each writing its name to log.
struct Watched {
    Watched() : g(statetest::frames(2)) {
        g.start();
        g.tick();
        CEventProgram& prog = *g.app->frame->evtProg;
        for (auto [event, name] : {std::pair{codes::EVENT_ENDOFFRAME, "end of frame"},
                                   std::pair{codes::EVENT_ENDOFAPPLICATION, "end of application"},
                                   std::pair{codes::EVENT_ENDOFPAUSE, "end of pause"}}) {
            auto cnd = std::make_unique<TestCnd>(event);
            cnd->answer = true;
            cnd->name = name;
            cnd->log = &log;
            auto line = std::make_unique<CEventGroup>();
            line->evgNCond = 1;
            line->evgEvents.push_back(std::move(cnd));
            prog.events.push_back(std::move(line));
        }
        prog.nEvents = static_cast<int>(prog.events.size());
        auto& count = prog.nConditions[static_cast<size_t>(codes::ObjectKinds::OBJ_GAME + 7)];
        count = std::max(count, 8);
        prog.prepareProgram();
        prog.assemblePrograms(&g.run());
    }
    // The names the next tick writes.
    std::vector<std::string> tick() {
        log.clear();
        g.tick();
        return log;
    }

    std::vector<std::string> log;
    statetest::Game g;
};

TEST(RunControlEvents, EachExitCodeRaisesItsEventsInOrder) {
    const std::vector<std::string> none;
    const std::vector<std::string> frameEnd = {"end of frame.eva1"};
    const std::vector<std::string> quitting = {"end of frame.eva1", "end of application.eva1"};
    struct Case {
        int quit;
        int param;
        std::vector<std::string> events;
    } cases[] = {
        {CRun::LOOPEXIT_NEXTLEVEL, 0, frameEnd},   {CRun::LOOPEXIT_PREVLEVEL, 0, frameEnd},
        {CRun::LOOPEXIT_GOTOLEVEL, 0x8001, frameEnd}, {CRun::LOOPEXIT_NEWGAME, 0, frameEnd},
        {CRun::LOOPEXIT_ENDGAME, 0, quitting},     {CRun::LOOPEXIT_QUIT, 0, quitting},
        {CRun::LOOPEXIT_PAUSEGAME, 0, none},       {CRun::LOOPEXIT_RESTART, 0, none},
        {CRun::LOOPEXIT_SAVEAPPLICATION, 0, none}, {CRun::LOOPEXIT_LOADAPPLICATION, 0, none},
        {CRun::LOOPEXIT_SAVEFRAME, 0, none},       {CRun::LOOPEXIT_LOADFRAME, 0, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quit);
        Watched w;
        w.g.run().rhQuit = c.quit;
        w.g.run().rhQuitParam = c.param;
        EXPECT_EQ(w.tick(), c.events);
    }
}

TEST(RunControlEvents, APauseEndsWithItsEvent) {
    Watched w;
    w.g.run().rhQuit = CRun::LOOPEXIT_PAUSEGAME;
    EXPECT_TRUE(w.tick().empty());
    EXPECT_EQ(w.g.run().rh2PauseCompteur, 1);
    // Paused ticks raise nothing; a new key press ends the pause.
    EXPECT_TRUE(w.tick().empty());
    w.g.run().rh4PauseKey = -1;
    w.g.app->keyNew = true;
    EXPECT_EQ(w.tick(), (std::vector<std::string>{"end of pause.eva1"}));
    EXPECT_EQ(w.g.run().rh2PauseCompteur, 0);
    // Resuming directly raises it too; a second resume does nothing.
    w.g.run().pause();
    w.log.clear();
    w.g.run().resume();
    w.g.run().resume();
    EXPECT_EQ(w.log, (std::vector<std::string>{"end of pause.eva1"}));
}

} // namespace
