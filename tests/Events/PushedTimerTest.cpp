// Events that reach the lines later: the pushed-events queue, named timers,
// and the conditions on the frame's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Conditions/CND_EVERY2.h"
#include "Conditions/CND_TIMERSUP.h"
#include "Events/RunFixture.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_TIME.h"
#include "RunLoop/TimerEvents.h"

namespace {

using namespace runtest;

// Drives the handlers of delayed events by hand and checks which lines run, how often and in what
// order. The queue and named timer tests assemble a line, fill the queue or the timer list, call
// the handler once per simulated step and look at what the actions recorded. Events are pushed
// after assemble, since a program that is unbranched and assembled again loses its queue. The
// clock tests need no lines: they set rhTimer or rhTimerDelta and ask the condition directly.
constexpr int OBJ_TIMER = -4;

// Records, for each run, the event's parameter and oi.
struct Recorder {
    std::vector<std::pair<int, int>> runs;
    TestAct* act = nullptr;
};

// The hook captures r and prog by reference, so both must outlive each run of the action.
// Assigning then again replaces this recording, as both callers do to add something of their own.
std::unique_ptr<TestAct> recording(int c, Recorder& r, CEventProgram& prog) {
    auto act = make<TestAct>(c);
    act->then = [&r, &prog](CRun*) { r.runs.emplace_back(prog.rhCurParam0, prog.rhCurOi); };
    r.act = act.get();
    return act;
}

TEST(PushedEvents, RunInPushOrderAndDropWhatTheirLinesPush) {
    World w;
    Recorder r;
    auto act = recording(code(0, SYS), r, w.prog);
    // The line pushes one more event each time it runs: it is lost.
    act->then = [&r, &w](CRun*) {
        r.runs.emplace_back(w.prog.rhCurParam0, w.prog.rhCurOi);
        // This push happens while the queue is being worked off. If it were kept, each run would
        // feed another, so 99 must turn up neither in this step nor in the next.
        w.prog.push_Event(0, code(-3, SYS), 99, nullptr, 0);
    };
    w.line(conditions(yes(code(-3, SYS))), actions(std::move(act)));
    w.assemble();
    // The third argument arrives as rhCurParam0 and the fifth as rhCurOi, so this event is
    // recorded as the pair 1, 11.
    w.prog.push_Event(0, code(-3, SYS), 1, nullptr, 11);
    w.prog.push_Event(0, 0, 2, nullptr, 12); // code 0: passed over
    w.prog.push_Event(0, code(-3, SYS), 3, nullptr, 13);
    w.prog.push_Event(7, code(-3, SYS), 4, nullptr, 14); // no such routine
    w.prog.push_Event(0, code(-3, SYS), 5, nullptr, 15);
    w.prog.handle_PushedEvents();
    EXPECT_EQ(r.runs, (std::vector<std::pair<int, int>>{{1, 11}, {3, 13}, {5, 15}}));
    r.runs.clear();
    w.prog.handle_PushedEvents();
    EXPECT_TRUE(r.runs.empty());
}

// An object event keeps its object by slot and creation id: one destroyed,
// or whose slot was reused, before the step gets no event; the frame's end
// and an in-place restart drop the queue.
TEST(PushedEvents, ObjectsThatWentAreSkippedAndTheQueueEndsWithTheFrame) {
    struct Case {
        const char* name;
        int change; // 0 none, 1 slot emptied, 2 slot reused, 3 tables dropped
        size_t runs;
    } cases[] = {
        {"still there", 0, 1},
        {"killed", 1, 0},
        {"slot holds another object", 2, 0},
        {"frame ended or restarted", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const int a = w.definition(10, OBJ_SPR);
        CObject* o = w.object(a);
        // The id at the time of the push: the queued event is bound to slot 0 and id 7.
        o->hoCreationId = 7;
        auto act = make<TestAct>(code(80, OBJ_SPR), 10);
        TestAct* p = act.get();
        auto raised = make<TestCnd>(code(-5, OBJ_SPR), 10);
        // With raise set, the condition selects the object handed to it, so the action serves the
        // object of the event.
        raised->raise = true;
        w.line(conditions(std::move(raised)), actions(std::move(act)));
        w.assemble();
        w.prog.push_Event(1, code(-5, OBJ_SPR), 0, o, 10);
        // Only the slot is emptied; World still owns the object, so o itself stays valid.
        if (c.change == 1) w.run.rhObjectList[0] = nullptr;
        // Slot and pointer stay the same, so 8 against the queued 7 is the only sign of another
        // object.
        if (c.change == 2) o->hoCreationId = 8;
        if (c.change == 3) {
            // Assembling again brings the line back, so a count of 0 comes from the lost queue and
            // not from missing tables.
            w.prog.unBranchPrograms();
            w.assemble();
        }
        w.prog.handle_PushedEvents();
        EXPECT_EQ(p->served.size(), c.runs);
    }
}

TEST(NamedTimers, RepeatingTimersCatchUpAndOneShotsFireOnce) {
    World w;
    Recorder r;
    std::vector<std::u16string> names;
    auto act = recording(code(0, SYS), r, w.prog);
    act->then = [&](CRun*) {
        // The oi plays no part here; 0 only fills the pair.
        r.runs.emplace_back(w.prog.rhCurParam0, 0);
        names.push_back(w.prog.rhCurParamString);
    };
    w.line(conditions(yes(code(-CCnd::NUM_ONEVENT, OBJ_TIMER))), actions(std::move(act)));
    w.assemble();
    auto repeat = std::make_unique<TimerEvents>();
    repeat->type = TimerEvents::TIMEREVENTTYPE_REPEAT;
    repeat->name = u"tick";
    repeat->timer = 100;
    repeat->timerNext = 10;
    repeat->loops = 3;
    auto once = std::make_unique<TimerEvents>();
    // The type is left at its default, which behaves as a one-shot.
    once->name = u"once";
    once->timer = 140;
    // Usable only while the list owns the timer. The list is empty after the step at 146, so first
    // must not be read from then on.
    TimerEvents* first = repeat.get();
    repeat->next = std::move(once);
    w.run.rh4TimerEvents = std::move(repeat);

    w.run.rhTimer = 90;
    w.prog.handle_TimerEvents();
    EXPECT_TRUE(r.runs.empty());
    // First seen at 125: fires once, next due at 135.
    w.run.rhTimer = 125;
    w.prog.handle_TimerEvents();
    EXPECT_EQ(r.runs, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(first->timerPosition, 135);
    // At 146: twice (1 and 2), then it is done; the one-shot fires too.
    w.prog.rhCurParam0 = -1;
    w.run.rhTimer = 146;
    w.prog.handle_TimerEvents();
    // The turns at 135 and 145 are both due by 146 and use up the three loops. Timers are worked
    // off in list order, so the one-shot due at 140 still comes after the tick of 145.
    EXPECT_EQ(r.runs, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 0}}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"tick", u"tick", u"tick", u"once"}));
    EXPECT_EQ(w.run.rh4TimerEvents, nullptr);
}

TEST(NamedTimers, AnIntervalThatDoesNotMoveOnFiresOncePerLoop) {
    World w;
    int fired = 0;
    auto act = make<TestAct>(code(0, SYS));
    act->then = [&](CRun*) { ++fired; };
    w.line(conditions(yes(code(-CCnd::NUM_ONEVENT, OBJ_TIMER))), actions(std::move(act)));
    w.assemble();
    auto t = std::make_unique<TimerEvents>();
    t->type = TimerEvents::TIMEREVENTTYPE_REPEAT;
    // With a step of 0 the due time never gets past the clock, so catching up turn by turn would
    // not end; one firing per call is the limit.
    t->timerNext = 0;
    t->loops = 0; // never ends
    w.run.rh4TimerEvents = std::move(t);
    for (int loop = 1; loop <= 3; ++loop) {
        w.run.rhTimer = loop * 20;
        w.prog.handle_TimerEvents();
        EXPECT_EQ(fired, loop);
    }
}

std::unique_ptr<CParam> timeParam(int ms) {
    auto p = std::make_unique<PARAM_TIME>();
    p->code = 2;
    p->timer = ms;
    return p;
}

// The value is left as constructed; the first evaluation loads the interval into it.
std::unique_ptr<CParam> countdown() {
    auto p = std::make_unique<PARAM_INT>();
    p->code = 25;
    return p;
}

TEST(ClockConditions, TimerOverIsStrictlyAbove) {
    World w;
    auto c = with(make<CND_TIMERSUP>(), timeParam(500));
    for (auto [timer, holds] : {std::pair{499, false}, {500, false}, {501, true}}) {
        w.run.rhTimer = timer;
        EXPECT_EQ(c->eva1(&w.run, nullptr), holds) << timer;
    }
}

// The first call only loads the countdown, and what a loop overshoots is carried over. For 100 ms
// at 40 ms loops the countdown goes 100, 60, 20, then -20, which holds and becomes 80, then 40,
// then 0, which holds and becomes 100, then 60.
TEST(ClockConditions, EveryIntervalCountsDownByTheLoopLength) {
    struct Case {
        const char* name;
        int interval, loopMs;
        std::vector<bool> answers;
    } cases[] = {
        {"100 ms at 40 ms loops", 100, 40, {false, false, false, true, false, true, false}},
        {"a loop longer than the interval", 30, 40, {false, true, true, true}},
        {"interval 0 never holds", 0, 40, {false, false, false, false}},
        {"a negative interval holds after the first", -10, 40, {false, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Built anew for each case, so no countdown carries over from the case before. The
        // interval goes in first and the counter second.
        auto cnd = with(make<CND_EVERY2>(), timeParam(c.interval), countdown());
        w.run.rhTimerDelta = c.loopMs;
        std::vector<bool> answers;
        for (size_t i = 0; i < c.answers.size(); ++i)
            answers.push_back(cnd->eva2(&w.run));
        EXPECT_EQ(answers, c.answers);
    }
}

} // namespace
