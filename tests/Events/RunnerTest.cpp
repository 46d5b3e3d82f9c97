// The event runner: the first condition of a line gets the object that
// raised the event, the following ones narrow the selection, actions run in
// passes until every selected object is served, and the line limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Conditions/CND_NOTALWAYS.h"
#include "Events/RunFixture.h"

namespace {

using namespace runtest;

std::unique_ptr<TestCnd> logged(int c, int oi, const std::string& name, std::vector<std::string>& log,
                                std::optional<bool> answer = std::nullopt) {
    auto cnd = make<TestCnd>(c, oi);
    cnd->name = name;
    cnd->log = &log;
    cnd->answer = answer;
    return cnd;
}

TEST(Runner, ConditionsStopAtTheFirstThatFails) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        std::vector<std::string> evaluated;
        bool acts;
    } cases[] = {
        {"all hold", {true, true, true}, {"c0.eva1", "c1.eva2", "c2.eva2"}, true},
        {"first fails", {false, true, true}, {"c0.eva1"}, false},
        {"second fails", {true, false, true}, {"c0.eva1", "c1.eva2"}, false},
        {"last fails", {true, true, false}, {"c0.eva1", "c1.eva2", "c2.eva2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        std::vector<std::string> log;
        auto act = make<TestAct>(code(0, SYS));
        TestAct* a = act.get();
        w.line(conditions(logged(code(-3, SYS), 0, "c0", log, c.answers[0]),
                          logged(code(-4, SYS), 0, "c1", log, c.answers[1]),
                          logged(code(-5, SYS), 0, "c2", log, c.answers[2])),
               actions(std::move(act)));
        w.assemble();
        w.prog.handle_GlobalEvents(code(-3, SYS));
        EXPECT_EQ(log, c.evaluated);
        EXPECT_EQ(a->served.size(), c.acts ? 1u : 0u);
    }
}

TEST(Runner, TheRaisingObjectReachesTheFirstConditionOnly) {
    World w;
    std::vector<std::string> log;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    CObject* raiser = w.object(a);
    w.object(a);
    auto first = logged(code(-5, OBJ_SPR), 10, "c0", log);
    first->raise = true;
    auto act = make<TestAct>(code(80, OBJ_SPR), 10);
    TestAct* served = act.get();
    w.line(conditions(std::move(first), logged(code(-6, OBJ_SPR), 10, "c1", log)), actions(std::move(act)));
    w.assemble();
    EXPECT_TRUE(w.prog.handle_Event(raiser, code(-5, OBJ_SPR)));
    EXPECT_EQ(log, (std::vector<std::string>{"c0.eva1", "c1.eva2"}));
    EXPECT_EQ(served->served, (std::vector<int>{1}));
    // An event without lines runs nothing.
    EXPECT_FALSE(w.prog.handle_Event(raiser, code(-7, OBJ_SPR)));
    EXPECT_EQ(w.prog.rhCurCode, code(-7, OBJ_SPR));
}

// Each action serves one object per pass; passes go on until every action
// has served its objects, a cursor wrapping to its first when done.
TEST(Runner, ActionsRunInPassesOverTheSelectedObjects) {
    struct Case {
        const char* name;
        int objectsA, objectsB;
        std::vector<int> keepA; // slots kept by the line's condition on A; all when empty
        std::vector<int> servedA, servedB;
    } cases[] = {
        // A's objects are slots 0 to objectsA - 1, B's follow; newest first.
        {"three and one", 3, 1, {}, {2, 1, 0}, {3}},
        {"three and two", 3, 2, {}, {2, 1, 0}, {4, 3}},
        {"narrowed to two of four", 4, 1, {3, 1}, {3, 1}, {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const int a = w.definition(10, OBJ_SPR);
        const int b = w.definition(11, OBJ_SPR);
        for (int i = 0; i < c.objectsA; ++i)
            w.object(a);
        for (int i = 0; i < c.objectsB; ++i)
            w.object(b);
        std::vector<int> keep = c.keepA;
        auto cnd = make<TestCnd>(code(-5, OBJ_SPR), 10, [keep](CObject* o) {
            return keep.empty() || std::find(keep.begin(), keep.end(), o->hoNumber) != keep.end();
        });
        auto onA = make<TestAct>(code(80, OBJ_SPR), 10);
        auto alsoA = make<TestAct>(code(81, OBJ_SPR), 10);
        auto onB = make<TestAct>(code(80, OBJ_SPR), 11);
        auto system = make<TestAct>(code(0, SYS));
        TestAct *pa = onA.get(), *pa2 = alsoA.get(), *pb = onB.get(), *ps = system.get();
        w.line(conditions(std::move(cnd)),
               actions(std::move(onA), std::move(system), std::move(onB), std::move(alsoA)));
        w.assemble();
        w.prog.handle_Event(w.run.rhObjectList[0], code(-5, OBJ_SPR));
        EXPECT_EQ(pa->served, c.servedA);
        // The same definition gives two actions the same object per pass.
        EXPECT_EQ(pa2->served, c.servedA);
        // B's cursor never needs more passes than B has objects.
        EXPECT_EQ(pb->served, c.servedB);
        EXPECT_EQ(ps->served, (std::vector<int>{-1}));
        EXPECT_FALSE(w.prog.rh2ActionOn);
    }
}

TEST(Runner, AnObjectParameterHasItsOwnCursor) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    w.object(a); // 0
    w.object(a); // 1
    w.object(b); // 2
    w.object(b); // 3
    w.object(b); // 4
    auto act = with(make<TestAct>(code(80, OBJ_SPR), 10), objectParam(11, OBJ_SPR));
    TestAct* p = act.get();
    w.line(conditions(yes(code(-3, SYS))), actions(std::move(act)));
    w.assemble();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    // (first, first), (second, second), (first, third).
    EXPECT_EQ(p->served, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(p->servedParam, (std::vector<int>{4, 3, 2}));
}

// A negated test that holds on a definition left without objects leaves it
// touched and empty: its action gets no object and says so.
TEST(Runner, AnActionOnADefinitionLeftEmptyFindsNothing) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    auto act = make<TestAct>(code(80, OBJ_SPR), 10);
    TestAct* p = act.get();
    auto none = make<TestCnd>(code(-6, OBJ_SPR), 10, [](CObject*) { return false; });
    none->negated = true;
    w.line(conditions(yes(code(-3, SYS)), std::move(none)), actions(std::move(act)));
    w.assemble();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    EXPECT_EQ(p->served, (std::vector<int>{-1}));
    EXPECT_NE(p->evtFlags & CEvent::EVFLAGS_NOTDONEINSTART, 0);
}

TEST(Runner, InactiveLinesAreSkippedWithoutEvaluation) {
    World w;
    std::vector<std::string> log;
    w.line(conditions(logged(code(-3, SYS), 0, "inactive", log, true)), actions());
    w.line(conditions(logged(code(-3, SYS), 0, "active", log, true)), actions());
    w.assemble();
    w.prog.events[0]->evgFlags |= CEventGroup::EVGFLAGS_INACTIVE;
    w.prog.handle_GlobalEvents(code(-3, SYS));
    EXPECT_EQ(log, (std::vector<std::string>{"active.eva1"}));
}

// An OR line of two sub-events where only the second holds: A is touched
// by both, B only by the first, which fails on C.
TEST(Runner, OrLinesMergeTheirSubEvents) {
    for (bool logical : {false, true}) {
        SCOPED_TRACE(logical ? "logical" : "filtered");
        World w;
        const int a = w.definition(10, OBJ_SPR);
        const int b = w.definition(11, OBJ_SPR);
        const int c = w.definition(12, OBJ_SPR);
        w.object(a); // 0
        w.object(a); // 1
        w.object(a); // 2
        w.object(b); // 3
        w.object(b); // 4
        w.object(c); // 5
        auto onA = make<TestAct>(code(80, OBJ_SPR), 10);
        auto onB = make<TestAct>(code(80, OBJ_SPR), 11);
        TestAct *pa = onA.get(), *pb = onB.get();
        auto keepOnly = [](int oi, int slot) {
            return make<TestCnd>(code(-6, OBJ_SPR), oi, [slot](CObject* o) { return o->hoNumber == slot; });
        };
        w.line(conditions(yes(code(-3, SYS)), keepOnly(10, 2), keepOnly(11, 4), keepOnly(12, -1),
                          make<TestCnd>(code(logical ? -25 : -24, SYS)), yes(code(-3, SYS)), keepOnly(10, 0)),
               actions(std::move(onA), std::move(onB)));
        w.assemble();
        w.prog.handle_GlobalEvents(code(-3, SYS));
        if (logical) {
            // The failed sub-event marks nothing: B counts as untouched.
            EXPECT_EQ(pa->served, (std::vector<int>{0}));
            EXPECT_EQ(pb->served, (std::vector<int>{4, 3}));
        } else {
            // Each definition serves what its sub-events had kept.
            EXPECT_EQ(pa->served, (std::vector<int>{2, 0}));
            EXPECT_EQ(pb->served, (std::vector<int>{4}));
        }
    }
}

TEST(Runner, AnOrLineWithoutAHoldingSubEventRunsNothing) {
    World w;
    auto act = make<TestAct>(code(0, SYS));
    TestAct* p = act.get();
    auto no = [] {
        auto c = yes(code(-3, SYS));
        c->answer = false;
        return c;
    };
    w.line(conditions(no(), make<TestCnd>(code(-24, SYS)), no()), actions(std::move(act)));
    w.assemble();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    EXPECT_TRUE(p->served.empty());
}

// The limits of a line, run from the always list at given loops and times.
TEST(Runner, LineLimits) {
    struct Run {
        int loop, timer;
    };
    struct Case {
        const char* name;
        int flags, inhibit, inhibitCpt;
        std::vector<Run> runs;
        std::vector<int> acted; // loops in which the actions ran
    } cases[] = {
        {"not always: consecutive loops act once",
         CEventGroup::EVGFLAGS_NOTALWAYS,
         -2,
         0,
         {{5, 0}, {5, 0}, {6, 0}, {8, 0}, {9, 0}, {11, 0}},
         {5, 8, 11}},
        {"repeat twice", CEventGroup::EVGFLAGS_REPEAT, 0, 2, {{1, 0}, {2, 0}, {3, 0}}, {1, 2}},
        // 50 hundredths between runs.
        {"no more than every half second",
         CEventGroup::EVGFLAGS_NOMORE,
         50,
         0,
         {{1, 0}, {2, 400}, {3, 499}, {4, 500}, {5, 990}, {6, 1010}},
         {1, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        auto act = make<TestAct>(code(0, SYS));
        TestAct* p = act.get();
        auto always = yes(code(-3, SYS));
        always->evtFlags = CEvent::EVFLAGS_ALWAYS;
        CEventGroup& line = w.line(conditions(std::move(always)), actions(std::move(act)));
        w.assemble();
        line.evgFlags |= c.flags;
        line.evgInhibit = c.inhibit;
        line.evgInhibitCpt = c.inhibitCpt;
        std::vector<int> acted;
        for (const auto& r : c.runs) {
            w.run.rhLoopCount = r.loop;
            w.run.rhTimer = r.timer;
            const size_t before = p->served.size();
            w.prog.computeEventList(0, nullptr);
            if (p->served.size() > before) acted.push_back(r.loop);
        }
        EXPECT_EQ(acted, c.acted);
    }
}

TEST(Runner, NotAlwaysConditionSwitchesTheLimitOn) {
    World w;
    auto act = make<TestAct>(code(0, SYS));
    TestAct* p = act.get();
    auto notAlways = make<CND_NOTALWAYS>();
    notAlways->evtCode = code(-7, SYS);
    notAlways->evtFlags = CEvent::EVFLAGS_ALWAYS;
    w.line(conditions(std::move(notAlways)), actions(std::move(act)));
    w.assemble();
    std::vector<int> acted;
    for (int loop : {1, 2, 3, 5, 6}) {
        w.run.rhLoopCount = loop;
        const size_t before = p->served.size();
        w.prog.computeEventList(0, nullptr);
        if (p->served.size() > before) acted.push_back(loop);
    }
    EXPECT_EQ(acted, (std::vector<int>{1, 5}));
}

} // namespace
