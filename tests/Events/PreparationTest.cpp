// Program preparation at every frame start: line flags and limit counters
// back to their start state, groups resolved and deactivated, and the
// object references recomputed for the frame's definitions.
#include <gtest/gtest.h>

#include <vector>

#include "Conditions/CND_ENDGROUP.h"
#include "Conditions/CND_GROUP.h"
#include "Events/RunFixture.h"
#include "Expressions/CExpOi.h"
#include "Expressions/EXP_END.h"
#include "Params/PARAM_EVERY.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_GROUPOINTER.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_POSITION.h"

namespace {

using namespace runtest;

// Checks what World::assemble, which calls prepareProgram and then assemblePrograms, leaves in
// programs built by hand. The helpers make the opening and closing conditions of a group, and the
// tests mix them with plain lines, flags and references that carry stale values. After assembling,
// the tests read the state straight from the lines, their events and their parameters. The last
// two tests work on the assembled program instead, walking references through its cursors and then
// dropping its tables. Definitions and qualifiers have to be added before assemble, since
// references are resolved against them there.
std::unique_ptr<CCnd> groupStart(int id, int flags) {
    auto g = make<CND_GROUP>();
    g->evtCode = code(-10, SYS);
    g->evtParams.push_back(groupParam(id, flags));
    return g;
}

// The end condition carries no parameter, so nothing names the group it closes; starts and ends
// are paired by nesting alone.
std::unique_ptr<CCnd> groupEnd() {
    auto g = make<CND_ENDGROUP>();
    g->evtCode = code(-11, SYS);
    return g;
}

// Lines: G = group start (active, or inactive with !), E = group end, L = a
// plain line. Answers which lines end inactive, and each group's flags.
struct GroupCase {
    const char* name;
    std::string lines;
    std::string inactive; // one character per line: x inactive, . active
};

// An end closes the innermost open group: in !LGLELE the first E closes the inner group, so the L
// after it is still inactive through the outer one. The start and end lines of an inactive group
// count as inactive too, which is why L!LEL gives .xxx. with three marks and not one.
TEST(Preparation, InactiveGroupsDeactivateTheirLinesNestedGroupsIncluded) {
    const GroupCase cases[] = {
        {"no groups", "LL", ".."},
        {"inactive group", "L!LEL", ".xxx."},
        {"inactive nested in active", "GL!LELE", "..xxx.."},
        {"active nested in inactive", "!LGLELE", "xxxxxxx"},
        {"two inactive in a row", "!E!LE", "xxxxx"},
        {"missing end takes the rest", "L!LL", ".xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        // Each start takes the next id, so no two groups of a case share one.
        int id = 1;
        for (char k : c.lines) {
            if (k == 'G' || k == '!')
                w.line(conditions(groupStart(id++, k == '!' ? PARAM_GROUP::GRPFLAGS_INACTIVE : 0)),
                       actions());
            else if (k == 'E')
                w.line(conditions(groupEnd()), actions());
            else
                w.line(conditions(yes(code(-3, SYS))), actions());
        }
        // Flags left from a previous run are cleared first.
        for (auto& line : w.prog.events)
            line->evgFlags = CEventGroup::EVGFLAGS_INACTIVE | CEventGroup::EVGFLAGS_ONCE;
        w.assemble();
        std::string got;
        for (auto& line : w.prog.events)
            got += (line->evgFlags & CEventGroup::EVGFLAGS_INACTIVE) != 0 ? 'x' : '.';
        EXPECT_EQ(got, c.inactive);
    }
}

TEST(Preparation, ParentInactiveIsSetInsideAnInactiveGroupAndClearedAtTheNextStart) {
    World w;
    w.line(conditions(groupStart(1, PARAM_GROUP::GRPFLAGS_INACTIVE)), actions());
    // This group has no inactive flag of its own, so whatever it shows after assembling comes from
    // the group around it.
    w.line(conditions(groupStart(2, 0)), actions());
    w.line(conditions(groupEnd()), actions());
    w.line(conditions(groupEnd()), actions());
    auto flags = [&](int line) {
        return static_cast<PARAM_GROUP&>(
                   *w.prog.events[static_cast<size_t>(line)]->evgEvents[0]->evtParams[0])
            .grpFlags;
    };
    w.assemble();
    // The outer group keeps its own flag and gains GROUPINACTIVE, while the inner one gets
    // PARENTINACTIVE and nothing else.
    EXPECT_EQ(flags(0), PARAM_GROUP::GRPFLAGS_INACTIVE | PARAM_GROUP::GRPFLAGS_GROUPINACTIVE);
    EXPECT_EQ(flags(1), PARAM_GROUP::GRPFLAGS_PARENTINACTIVE);

    // The outer group activated: the next frame start leaves both active.
    static_cast<PARAM_GROUP&>(*w.prog.events[0]->evgEvents[0]->evtParams[0]).grpFlags = 0;
    // Only the outer flags were cleared by hand, so this call has to take PARENTINACTIVE off the
    // inner group itself.
    w.assemble();
    EXPECT_EQ(flags(0), 0);
    EXPECT_EQ(flags(1), 0);
    for (auto& line : w.prog.events)
        EXPECT_EQ(line->evgFlags & CEventGroup::EVGFLAGS_INACTIVE, 0);
}

TEST(Preparation, LinesReturnToTheirStartState) {
    World w;
    auto cnd = yes(code(-3, SYS));
    cnd->evtFlags = 0xFF;
    auto every = std::make_unique<PARAM_EVERY>();
    every->code = 13;
    every->delay = 500;
    // Stands for a countdown with 3 of its 500 left; preparation has to refill compteur from
    // delay.
    every->compteur = 3;
    cnd->evtParams.push_back(std::move(every));
    auto pointer = std::make_unique<PARAM_GROUPOINTER>();
    pointer->code = 39;
    pointer->id = 7;
    pointer->pointer = -5;
    auto act = make<TestAct>(code(0, SYS));
    act->evtFlags = 0xFF;
    act->evtParams.push_back(std::move(pointer));
    auto counter = std::make_unique<PARAM_INT>();
    counter->code = 25;
    counter->value = 99;
    act->evtParams.push_back(std::move(counter));
    // The reference stays good when more lines are added, because the program's vector holds
    // pointers to groups and not the groups themselves.
    CEventGroup& line =
        w.line(conditions(std::move(cnd)), actions(std::move(act)), 0xFFFF & ~CEventGroup::EVGFLAGS_INACTIVE);
    line.evgInhibit = 12;
    line.evgInhibitCpt = 34;
    CEventGroup& start = w.line(conditions(groupStart(7, 0)), actions());
    start.evgInhibit = 56;
    start.evgInhibitCpt = 78;
    w.line(conditions(groupEnd()), actions());
    w.assemble();

    // The two OR bits are masked out, so the comparison says nothing about them; all other bits
    // must equal the default mask.
    EXPECT_EQ(line.evgFlags & ~(CEventGroup::EVGFLAGS_ORINGROUP | CEventGroup::EVGFLAGS_ORLOGICAL),
              CEventGroup::EVGFLAGS_DEFAULTMASK);
    EXPECT_EQ(line.evgInhibit, 0);
    EXPECT_EQ(line.evgInhibitCpt, 0);
    EXPECT_EQ(line.evgEvents[0]->evtFlags, CEvent::EVFLAGS_DEFAULTMASK);
    // Conditions come before actions in evgEvents, so index 1 is the action. Of its 0xFF only the
    // three named bits go, whereas the condition above comes down to exactly the default mask.
    EXPECT_EQ(line.evgEvents[1]->evtFlags,
              0xFF & ~(CAct::ACTFLAGS_REPEAT | CEvent::EVFLAGS_NOTDONEINSTART | CEvent::EVFLAGS_BADOBJECT));
    EXPECT_EQ(static_cast<PARAM_EVERY&>(*line.evgEvents[0]->evtParams[0]).compteur, 500);
    EXPECT_EQ(static_cast<PARAM_GROUPOINTER&>(*line.evgEvents[1]->evtParams[0]).pointer, 1);
    EXPECT_EQ(static_cast<PARAM_INT&>(*line.evgEvents[1]->evtParams[1]).value, 0);
    // Group lines keep their limit values.
    EXPECT_EQ(start.evgInhibit, 56);
    EXPECT_EQ(start.evgInhibitCpt, 78);
}

// Handles and indexes run in opposite order: 20 is definition 0 and 10 is definition 1. The stale
// numbers 77, 99, 55 and 33 are no valid index, so a reference that was not recomputed is easy to
// tell.
TEST(Preparation, ReferencesAreRecomputedFromTheHandles) {
    World w;
    w.qualifier(4, OBJ_SPR);
    w.definition(20, OBJ_TEXT);
    w.definition(10, OBJ_SPR, {4});

    auto cnd = with(make<TestCnd>(code(-5, OBJ_SPR), 10), objectParam(20, OBJ_TEXT));
    cnd->evtOiList = 77;
    auto position = std::make_unique<PARAM_POSITION>();
    position->code = 16;
    position->posOINUMParent = 20;
    position->posTypeParent = OBJ_TEXT;
    position->posOiList = 99;
    auto absolute = std::make_unique<PARAM_POSITION>();
    absolute->code = 16;
    // With a parent of -1 the position depends on no object, so there is no handle to resolve and
    // its 99 stays.
    absolute->posOINUMParent = -1;
    absolute->posOiList = 99;
    // Both expressions are alike except for the parameter code, so the code alone decides whether
    // the token's 55 is replaced.
    auto expression = [](int paramCode) {
        auto e = std::make_unique<PARAM_EXPRESSION>();
        e->code = paramCode;
        auto t = std::make_unique<CExpOi>();
        t->code = code(16, OBJ_SPR);
        t->oi = 10;
        t->oiList = 55;
        e->tokens.push_back(std::move(t));
        e->tokens.push_back(std::make_unique<EXP_END>());
        return e;
    };
    // 0x8004 names qualifier 4 and not a definition. That qualifier is entry 0 of the table, so
    // the resolved reference is 0x8000 | 0.
    auto act = make<TestAct>(code(80, OBJ_SPR), 0x8004);
    act->evtParams.push_back(std::move(position));
    act->evtParams.push_back(std::move(absolute));
    act->evtParams.push_back(expression(22));
    act->evtParams.push_back(expression(62));
    // Handle 10 does exist in this frame, so the 33 survives because of the system kind and not
    // because a lookup fails.
    auto system = make<TestAct>(code(0, SYS), 10);
    system->evtOiList = 33;
    w.line(conditions(std::move(cnd)), actions(std::move(act), std::move(system)));
    w.line(conditions(make<TestCnd>(code(-5, OBJ_SPR), 99)), actions());
    w.assemble();

    const CEventGroup& line = *w.prog.events[0];
    EXPECT_EQ(line.evgEvents[0]->evtOiList, 1);
    EXPECT_EQ(static_cast<PARAM_OBJECT&>(*line.evgEvents[0]->evtParams[0]).oiList, 0);
    // One condition stands in front, so the line's two actions are events 1 and 2.
    const CEvent& act0 = *line.evgEvents[1];
    EXPECT_EQ(act0.evtOiList, 0x8000);
    EXPECT_EQ(static_cast<PARAM_POSITION&>(*act0.evtParams[0]).posOiList, 0);
    EXPECT_EQ(static_cast<PARAM_POSITION&>(*act0.evtParams[1]).posOiList, 99);
    EXPECT_EQ(static_cast<CExpOi&>(*static_cast<PARAM_EXPRESSION&>(*act0.evtParams[2]).tokens[0]).oiList, 1);
    // Code 62 expressions keep the reference they were loaded with.
    EXPECT_EQ(static_cast<CExpOi&>(*static_cast<PARAM_EXPRESSION&>(*act0.evtParams[3]).tokens[0]).oiList, 55);
    // System kinds keep theirs.
    EXPECT_EQ(line.evgEvents[2]->evtOiList, 33);
    // A handle the frame does not use names no object.
    EXPECT_EQ(w.prog.events[1]->evgEvents[0]->evtOiList, -1);
}

TEST(Preparation, CursorsOverReferences) {
    World w;
    w.qualifier(4, OBJ_SPR);
    w.definition(10, OBJ_SPR, {4});
    w.definition(11, OBJ_TEXT);
    w.definition(12, OBJ_SPR, {4});
    w.assemble();
    // The position of the walk is kept in the program, which is why the call for the next index
    // takes no reference; -1 ends the walk.
    auto all = [&](int ref) {
        std::vector<int> v;
        for (int oil = w.prog.qual_GetFirstOiList(ref); oil != -1; oil = w.prog.qual_GetNextOiList())
            v.push_back(oil);
        return v;
    };
    EXPECT_EQ(all(1), (std::vector<int>{1}));
    // Entry 0 is qualifier 4, which definitions 0 and 2 carry; the text definition between them is
    // passed over.
    EXPECT_EQ(all(0x8000), (std::vector<int>{0, 2}));
    EXPECT_EQ(all(-1), (std::vector<int>{}));
    // The last valid index is 2, so 3 gives an empty walk just as -1 does.
    EXPECT_EQ(all(3), (std::vector<int>{}));

    // The two cursors are independent.
    EXPECT_EQ(w.prog.qual_GetFirstOiList2(0x8000), 0);
    // The first cursor starts in the middle of the second one's walk, which must still go on from
    // 0 to 2.
    EXPECT_EQ(w.prog.qual_GetFirstOiList(1), 1);
    EXPECT_EQ(w.prog.qual_GetNextOiList2(), 2);
    EXPECT_EQ(w.prog.qual_GetNextOiList2(), -1);
}

TEST(Preparation, UnbranchingDropsTheTables) {
    World w;
    w.qualifier(4, OBJ_SPR);
    std::vector<std::string> log;
    auto c = yes(code(-3, SYS));
    // The condition writes to log at each evaluation, so an empty log at the end shows that the
    // line was not evaluated at all.
    c->log = &log;
    w.line(conditions(std::move(c)), actions());
    w.assemble();
    EXPECT_TRUE(w.prog.bReady);
    w.prog.unBranchPrograms();
    EXPECT_FALSE(w.prog.bReady);
    EXPECT_TRUE(w.prog.listPointers.empty());
    EXPECT_TRUE(w.prog.qualToOiList.empty());
    // Both calls come after the tables are gone and must return without reaching the line.
    w.prog.handle_GlobalEvents(code(-3, SYS));
    w.prog.compute_TimerEvents();
    EXPECT_TRUE(log.empty());
}

} // namespace
