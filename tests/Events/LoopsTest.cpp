// Fast loops and for-each lists: a fast loop runs its lines from the second
// condition on; for-each lists run their definition's for-each lines once
// per gathered object, lists of one name in pairs, and leave the chain
// once run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/CForEach.h"
#include "Events/RunFixture.h"

namespace {

using namespace runtest;

TEST(ForEach, TheSeventeenthObjectGrowsTheListBySixteen) {
    World w;
    const int oil = w.definition(1, OBJ_SPR);
    std::vector<CObject*> made;
    for (int i = 0; i < 17; ++i) {
        made.push_back(w.object(oil));
        // Each object gets a creation id of its own, because an entry in a list goes by that id as
        // well as by the slot, as AnObjectKilledWhileItsListWaitedIsPassedOver shows.
        made.back()->hoCreationId = i + 1;
    }
    CForEach list(u"all", 1);
    for (int i = 0; i < 16; ++i)
        list.addObject(made[static_cast<size_t>(i)]);
    // length is the room in the list and number the objects in it. Sixteen objects fill the first
    // sixteen places without any growth; the next one makes 32 places for 17 objects.
    EXPECT_EQ(list.length, 16);
    list.addObject(made[16]);
    EXPECT_EQ(list.length, 32);
    EXPECT_EQ(list.number, 17);
    for (int i = 0; i < 17; ++i)
        EXPECT_TRUE(list.objects[static_cast<size_t>(i)].refersTo(made[static_cast<size_t>(i)])) << i;
}

// Two definitions with a for-each line each; every run of those lines is
// noted as (slot, index of the partner list or -1).
struct ForEachWorld {
    // Definitions and objects come first, then the lines, then assemble. The action callbacks
    // capture this, so an instance must not be copied or moved once built.
    ForEachWorld() {
        a = w.definition(1, OBJ_SPR);
        b = w.definition(2, OBJ_SPR);
        for (int oil : {a, b})
            for (int i = 0; i < 3; ++i) {
                CObject* o = w.object(oil);
                o->hoCreationId = o->hoNumber + 1;
            }
        for (int oi : {1, 2}) {
            auto cnd = make<TestCnd>(code(codes::EVENT_FOREACH, OBJ_SPR), oi);
            cnd->raise = true;
            auto act = make<TestAct>(code(80, OBJ_SPR), oi);
            // Ownership moves into the line below, so the callback keeps a plain pointer, which
            // stays valid as long as the line holds the action.
            TestAct* seen = act.get();
            act->then = [this, seen](CRun* run) {
                const CForEach* partner = run->rh4CurrentForEach2;
                runs.push_back({seen->served.back(), partner != nullptr ? partner->index : -1});
                // The run is noted before the hook is called, so a hook that stops the list or
                // adds to it cannot lose the current entry. Calling an empty std::function would
                // throw, hence the test.
                if (onRun) onRun(run);
            };
            w.line(conditions(std::move(cnd)), actions(std::move(act)));
        }
        w.assemble();
    }
    // Follows the chain from the first object of the definition, n steps along. The end of the
    // chain is not checked, so with three objects for each definition n must be 0 to 2.
    CObject* objectOf(int oil, int n) {
        int slot = w.run.rhOiList[static_cast<size_t>(oil)]->oilObject;
        for (; n > 0; --n)
            slot = w.run.rhObjectList[static_cast<size_t>(slot)]->hoNumNext;
        return w.run.rhObjectList[static_cast<size_t>(slot)];
    }
    World w;
    int a = 0;
    int b = 0;
    std::vector<std::pair<int, int>> runs;
    std::function<void(CRun*)> onRun;
};

TEST(ForEach, ListsOfOneNameRunAsPairs) {
    // Objects are named by definition (0: oi 1, 1: oi 2) and position in
    // its chain; a run is (definition, position, the partner's index or -1).
    struct Add {
        std::u16string name;
        int def;
        int n;
    };
    struct Run {
        int def;
        int n;
        int partnerIndex;
    };
    const struct Case {
        const char* what;
        std::vector<Add> adds;
        std::vector<Run> runs;
    } cases[] = {
        {"two lists of one name for two definitions: a pair, indexes following",
         {{u"Pass", 0, 0}, {u"PASS", 1, 0}, {u"pass", 0, 1}},
         {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}},
        {"a list followed by another name runs alone; the next search finds the other",
         {{u"one", 0, 0}, {u"two", 1, 0}, {u"two", 1, 1}},
         {{0, 0, -1}, {1, 0, -1}, {1, 1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ForEachWorld f;
        const int defs[] = {f.a, f.b};
        // The last argument is the oi number, one more than the position in defs. Names match
        // without regard to case, so the three adds of the first case make two lists: two objects
        // for definition 0 and one for definition 1. While the second object of the former runs,
        // its partner's index is 1 although that list holds a single object.
        for (const auto& add : c.adds)
            f.w.prog.addForEach(add.name, f.objectOf(defs[add.def], add.n), add.def + 1);
        f.w.prog.endForEach();
        std::vector<std::pair<int, int>> expected;
        for (const auto& r : c.runs)
            expected.emplace_back(f.objectOf(defs[r.def], r.n)->hoNumber, r.partnerIndex);
        EXPECT_EQ(f.runs, expected);
        EXPECT_EQ(f.w.run.rh4ForEachs, nullptr);
        EXPECT_EQ(f.w.run.rh4CurrentForEach, nullptr);
        EXPECT_EQ(f.w.run.rh4CurrentForEach2, nullptr);
    }
}

TEST(ForEach, StopEndsTheRunAfterTheCurrentObject) {
    ForEachWorld f;
    CEventProgram& p = f.w.prog;
    for (int n = 0; n < 3; ++n)
        p.addForEach(u"all", f.objectOf(f.a, n), 1);
    // stop is set during the first of three objects. That run is completed, the other two are
    // dropped, and the list still leaves the chain.
    f.onRun = [](CRun* run) { run->rh4CurrentForEach->stop = true; };
    p.endForEach();
    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_EQ(f.runs[0].first, f.objectOf(f.a, 0)->hoNumber);
    EXPECT_EQ(f.w.run.rh4ForEachs, nullptr);
}

TEST(ForEach, WhatTheLinesAddIsRunInTheSameCall) {
    ForEachWorld f;
    CEventProgram& p = f.w.prog;
    CObject* a0 = f.objectOf(f.a, 0);
    CObject* a1 = f.objectOf(f.a, 1);
    CObject* b0 = f.objectOf(f.b, 0);
    p.addForEach(u"grow", a0, 1);
    bool once = false;
    f.onRun = [&](CRun*) {
        // Without this guard each run would add another object to the list being run, and
        // endForEach would not return.
        if (once) return;
        once = true;
        p.addForEach(u"grow", a1, 1); // the list being run, beyond its index
        p.addForEach(u"later", b0, 2); // a new list
    };
    p.endForEach();
    const std::vector<std::pair<int, int>> expected{{a0->hoNumber, -1}, {a1->hoNumber, -1}, {b0->hoNumber, -1}};
    EXPECT_EQ(f.runs, expected);
    EXPECT_EQ(f.w.run.rh4ForEachs, nullptr);
}

TEST(ForEach, AnObjectKilledWhileItsListWaitedIsPassedOver) {
    ForEachWorld f;
    CEventProgram& p = f.w.prog;
    CObject* a0 = f.objectOf(f.a, 0);
    CObject* a1 = f.objectOf(f.a, 1);
    p.addForEach(u"all", a0, 1);
    p.addForEach(u"all", a1, 1);
    a0->hoCreationId = 99; // its slot now holds a newer object
    p.endForEach();
    const std::vector<std::pair<int, int>> expected{{a1->hoNumber, -1}};
    EXPECT_EQ(f.runs, expected);
}

TEST(ForEach, ALineThatGatheredRunsTheListsAfterItsActions) {
    ForEachWorld f;
    CEventProgram& p = f.w.prog;
    CObject* a0 = f.objectOf(f.a, 0);
    std::vector<std::string> order;
    auto gather = make<TestAct>(code(0, SYS));
    gather->then = [&](CRun*) {
        order.push_back("gather");
        p.addForEach(u"all", a0, 1);
        // The flag is what makes call_Actions run the lists, and it waits until the last action of
        // the line, so the order is gather, after, each. It is reset afterwards.
        p.callEndForEach = true;
    };
    auto after = make<TestAct>(code(0, SYS));
    after->then = [&](CRun*) { order.push_back("after"); };
    CEventGroup& line = f.w.line(conditions(), actions(std::move(gather), std::move(after)));
    f.onRun = [&](CRun*) { order.push_back("each"); };
    p.call_Actions(&line);
    EXPECT_EQ(order, (std::vector<std::string>{"gather", "after", "each"}));
    EXPECT_FALSE(p.callEndForEach);
    EXPECT_EQ(f.w.run.rh4ForEachs, nullptr);
}

TEST(FastLoop, EachLineRunsFromItsSecondCondition) {
    World w;
    std::vector<std::string> log;
    auto logged = [&](const std::string& name, bool answer) {
        auto c = make<TestCnd>(code(-16, SYS));
        c->name = name;
        c->log = &log;
        c->answer = answer;
        return c;
    };
    auto act = [&](const std::string& name) {
        auto a = make<TestAct>(code(0, SYS));
        a->then = [&log, name](CRun*) { log.push_back(name); };
        return a;
    };
    CEventGroup& fails = w.line(conditions(logged("onloop1", true), logged("second1", false)), actions(act("act1")));
    CEventGroup& holds = w.line(conditions(logged("onloop2", false), logged("second2", true)), actions(act("act2")));
    CEventGroup& alone = w.line(conditions(logged("onloop3", false)), actions(act("act3")));
    CEventGroup& inactive = w.line(conditions(logged("onloop4", true)), actions(act("act4")));
    w.assemble();
    inactive.evgFlags |= CEventGroup::EVGFLAGS_INACTIVE;

    // The first condition of each line is passed over whatever it would answer. second1 fails, so
    // act1 does not run; second2 holds, so act2 does; the third line has nothing left to test and
    // runs act3; the inactive line is skipped. The null ends the list, so the last entry does not
    // run again.
    w.prog.computeEventFastLoopList({&fails, &holds, &alone, &inactive, nullptr, &holds});
    EXPECT_EQ(log, (std::vector<std::string>{"second1.eva2", "second2.eva2", "act2", "act3"}));

    log.clear();
    w.prog.computeEventFastLoopList({nullptr, &holds});
    w.prog.computeEventFastLoopList({});
    EXPECT_TRUE(log.empty());
}

} // namespace
