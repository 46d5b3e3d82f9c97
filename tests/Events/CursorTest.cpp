// Action cursors and the objects that expressions read: qualifiers served
// member by member, picking off for expressions, and the condition base's
// per-object narrowing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Conditions/IEvaExpObject.h"
#include "Conditions/IEvaObject.h"
#include "Events/RunFixture.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_LONG.h"
#include "Params/CParamExpression.h"

namespace {

using namespace runtest;

// The qualifier is reached as 0x8003, its number 3 with the high bit set. When the line's
// condition has touched A, the action is served A's two objects and nothing of B, although B
// belongs to the qualifier too. When no condition has touched either member, both are walked in
// full, each from its newest slot down.
TEST(Cursors, AQualifierServesItsTouchedMembersOrAllOfThem) {
    struct Case {
        const char* name;
        // Picks both the line's first condition and the event that fires it further down; the two
        // must agree or the line would not run.
        bool touchA;
        std::vector<int> served;
    } cases[] = {
        // A is slots 0 and 1, B slots 2 to 4; newest first, A before B.
        {"A touched with two selected", true, {1, 0}},
        {"neither touched", false, {1, 0, 4, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.qualifier(3, OBJ_SPR);
        const int a = w.definition(10, OBJ_SPR, {3});
        const int b = w.definition(11, OBJ_SPR, {3});
        w.object(a);
        w.object(a);
        w.object(b);
        w.object(b);
        w.object(b);
        auto act = make<TestAct>(code(80, OBJ_SPR), 0x8003);
        // The raw pointer is taken before the action moves into the line, which owns it until the
        // World goes out of scope.
        TestAct* p = act.get();
        // Both arms are converted to the base pointer because the conditional operator needs one
        // common type.
        auto first = c.touchA ? std::unique_ptr<CCnd>(make<TestCnd>(code(-5, OBJ_SPR), 10))
                              : std::unique_ptr<CCnd>(yes(code(-3, SYS)));
        std::vector<std::unique_ptr<CCnd>> cnds;
        cnds.push_back(std::move(first));
        w.line(std::move(cnds), actions(std::move(act)));
        w.assemble();
        if (c.touchA)
            w.prog.handle_Event(w.run.rhObjectList[0], code(-5, OBJ_SPR));
        else
            w.prog.handle_GlobalEvents(code(-3, SYS));
        EXPECT_EQ(p->served, c.served);
    }
}

// Picking is off for expressions: one that reads a definition the conditions
// emptied gets its newest object, and fixes the cursor for the actions that
// ask after it, which then walk every object.
TEST(Cursors, AnExpressionFirstFixesTheCursorOnAnEmptiedDefinition) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    w.object(a);
    // The filter refuses both objects, so the selection ends up empty. The line must hold all the
    // same for its actions to run, and negated is what lets it.
    auto none = make<TestCnd>(code(-6, OBJ_SPR), 10, [](CObject*) { return false; });
    none->negated = true;
    std::vector<int> read;
    auto reader = make<TestAct>(code(0, SYS));
    // Reads the definition from inside an action, where picking is off. A null object is recorded
    // as -1, which no slot can equal.
    reader->then = [&](CRun* run) {
        CObject* o = run->rhEvtProg->get_ExpressionObjects(a);
        read.push_back(o ? o->hoNumber : -1);
    };
    auto act = make<TestAct>(code(80, OBJ_SPR), 10);
    TestAct* p = act.get();
    // The reader has to stand before the second action: its read is what fixes the cursor that the
    // second action then asks for.
    w.line(conditions(yes(code(-3, SYS)), std::move(none)), actions(std::move(reader), std::move(act)));
    w.assemble();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    EXPECT_EQ(read, (std::vector<int>{1}));
    // The slots the conditions refused are served after all, newest first.
    EXPECT_EQ(p->served, (std::vector<int>{1, 0}));
}

// Walks one definition through the states untouched, partly selected and emptied, so each check
// depends on the calls before it.
TEST(Cursors, OutsideActionsAnExpressionReadsTheFirstSelectedOrNewestObject) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int empty = w.definition(11, OBJ_SPR);
    w.object(a); // 0
    w.object(a); // 1
    w.object(a); // 2
    w.assemble();
    // No event is dispatched in this test, so the event count is set by hand before the cursors
    // are used.
    w.prog.rh2EventCount = 5;
    // Untouched: the newest.
    EXPECT_EQ(w.prog.get_ExpressionObjects(a), w.run.rhObjectList[2]);
    // Touched with a selection: its head.
    CObject* o = w.prog.evt_FirstObject(a);
    ASSERT_NE(o, nullptr);
    // The current object is slot 2, the newest. Dropping it leaves slots 1 and 0 selected, and the
    // head becomes slot 1.
    w.prog.evt_DeleteCurrentObject();
    EXPECT_EQ(w.prog.get_ExpressionObjects(a), w.run.rhObjectList[1]);
    // Touched and emptied: the newest again.
    for (o = w.prog.evt_FirstObject(a); o != nullptr; o = w.prog.evt_NextObject())
        w.prog.evt_DeleteCurrentObject();
    EXPECT_EQ(w.prog.get_ExpressionObjects(a), w.run.rhObjectList[2]);
    // With no object to fall back on the answer is null, and so it is for an index that has no
    // definition.
    EXPECT_EQ(w.prog.get_ExpressionObjects(empty), nullptr);
    EXPECT_EQ(w.prog.get_ExpressionObjects(0x7FFF), nullptr);
}

// Keeps the objects whose slot is in keep, and counts its calls.
struct KeepSlots : IEvaObject, IEvaExpObject {
    std::vector<int> keep;
    // Filled before the decision is made, so refused objects appear here too, in the order they
    // were tested.
    std::vector<int> seen;
    std::vector<int> values;
    bool evaObjectRoutine(CObject* o) override {
        seen.push_back(o->hoNumber);
        return std::find(keep.begin(), keep.end(), o->hoNumber) != keep.end();
    }
    // Defers to evaObjectRoutine, so one keep list and one expected order serve both helpers. The
    // comparison checked is the one the test puts in the parameter.
    bool evaExpRoutine(CObject* o, int value, int comparaison) override {
        values.push_back(value);
        EXPECT_EQ(comparaison, 4);
        return evaObjectRoutine(o);
    }
};

// A condition over definition 10 that narrows through the base's helpers.
class BaseCnd : public CCnd {
public:
    // Only a reference to the test object is kept, so that object must be alive whenever the
    // condition is evaluated.
    explicit BaseCnd(KeepSlots& test, bool withExpression) : test_(test), exp_(withExpression) {
        evtCode = code(-6, OBJ_SPR);
        evtOi = 10;
        evtOiList = -1;
    }
    // The object of the event is ignored: both entries narrow the whole selection in the same way.
    bool eva1(CRun* run, CObject*) override { return eva2(run); }
    bool eva2(CRun* run) override { return exp_ ? evaExpObject(run, test_) : evaObject(run, test_); }

private:
    KeepSlots& test_;
    bool exp_;
};

// Calls eva2 directly rather than dispatching an event, so the state a dispatch would leave is set
// by hand. Each case runs once with evaObject and once with evaExpObject and must give the same
// result.
TEST(ConditionBase, HelpersNarrowTheSelectionByAPerObjectTest) {
    struct Case {
        const char* name;
        int objects;
        bool failedBefore;
        std::vector<int> keep;
        bool holds;
        // Slots in the order tested, newest first. It stays empty when an earlier condition has
        // failed, since then no object may be tested.
        std::vector<int> seen;
    } cases[] = {
        {"two of three kept", 3, false, {2, 0}, true, {2, 1, 0}},
        {"none kept", 3, false, {}, false, {2, 1, 0}},
        {"no object", 0, false, {}, false, {}},
        {"an earlier condition failed", 3, true, {0, 1, 2}, false, {}},
    };
    for (bool withExpression : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (withExpression ? " (expression)" : ""));
            World w;
            const int a = w.definition(10, OBJ_SPR);
            for (int i = 0; i < c.objects; ++i)
                w.object(a);
            KeepSlots test;
            test.keep = c.keep;
            auto cnd = make<BaseCnd>(test, withExpression);
            // evaExpObject takes its value from the condition's first parameter, here the constant
            // 42 closed by an end token.
            if (withExpression) {
                auto e = std::make_unique<CParamExpression>();
                e->code = CParam::PARAM_EXPRESSIONNUM;
                e->comparaison = 4;
                auto constant = std::make_unique<EXP_LONG>();
                constant->code = code(0, SYS);
                constant->value = 42;
                e->tokens.push_back(std::move(constant));
                e->tokens.push_back(std::make_unique<EXP_END>());
                cnd->evtParams.push_back(std::move(e));
            }
            BaseCnd* p = cnd.get();
            w.line(conditions(std::move(cnd)), actions());
            w.assemble();
            w.prog.rh2EventCount = 3;
            w.prog.rh4ConditionsFalse = c.failedBefore;
            EXPECT_EQ(p->eva2(&w.run), c.holds);
            EXPECT_EQ(test.seen, c.seen);
            // The expression is evaluated once for each object tested.
            if (withExpression) {
                EXPECT_EQ(test.values.size(), c.seen.size());
            }
            if (c.objects > 0 && !c.failedBefore) {
                std::vector<int> kept;
                // Filters the tested slots instead of copying keep, so the expected selection has
                // the order of the walk. Tested 2, 1, 0 with 2 and 0 kept gives 2, 0.
                for (int s : test.seen)
                    if (std::find(c.keep.begin(), c.keep.end(), s) != c.keep.end()) kept.push_back(s);
                EXPECT_EQ(selection(w, a), kept);
            }
        }
    }
}

} // namespace
