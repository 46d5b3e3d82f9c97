// Dispatch assembly: every line registered in the list of its first
// condition (and of the first condition after each OR), keyed by system
// type or definition and condition number, plus the always list; a lookup
// is one table read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/RunFixture.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_STRING.h"
#include "Params/PARAM_EXPRESSION.h"

namespace {

using namespace runtest;

// The lines of the list that starts at entry list, with their conditions.
std::vector<std::pair<const CEventGroup*, int>> listAt(const CEventProgram& p, int list) {
    std::vector<std::pair<const CEventGroup*, int>> v;
    // Entry 0 belongs to the always list, so a table value of 0 can stand for "no list".
    if (list == 0) return v;
    // A null line ends each list. The two arrays run in parallel: the same index gives the line
    // and the position of the condition it was registered under.
    for (size_t i = static_cast<size_t>(list); p.eventPointersGroup[i] != nullptr; ++i)
        v.emplace_back(p.eventPointersGroup[i], p.eventPointersCnd[i]);
    return v;
}

// Builds a condition that holds and writes its name to log, followed by the entry that was called,
// as in "A5 first.eva1". The condition keeps a pointer to log, so log must outlive every
// evaluation.
std::unique_ptr<TestCnd> named(int c, int oi, const std::string& name, std::vector<std::string>& log) {
    auto cnd = make<TestCnd>(c, oi);
    cnd->name = name;
    cnd->log = &log;
    cnd->answer = true;
    return cnd;
}

// The lines mix two definitions, two condition numbers and a system event, so a lookup that
// ignored any part of the key would log a wrong name.
TEST(Dispatch, AnEventFindsItsLinesByOneReadInFileOrder) {
    World w;
    std::vector<std::string> log;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    CEventGroup& l0 = w.line(conditions(named(code(-5, OBJ_SPR), 10, "A5 first", log)), actions());
    w.line(conditions(named(code(-5, OBJ_SPR), 11, "B5", log)), actions());
    // Its condition 5 stands second, so the line belongs only in the list for 6. It must be absent
    // when event 5 fires.
    CEventGroup& l2 = w.line(conditions(named(code(-6, OBJ_SPR), 10, "A6", log),
                                        named(code(-5, OBJ_SPR), 10, "A5 second, not first", log)),
                             actions());
    CEventGroup& l3 = w.line(conditions(named(code(-5, OBJ_SPR), 10, "A5 third", log)), actions());
    w.line(conditions(named(code(-2, OBJ_GAME), 0, "game 2", log)), actions());
    CObject* objectA = w.object(a);
    CObject* objectB = w.object(b);
    w.assemble();

    const CObjInfo& infoA = *w.run.rhOiList[static_cast<size_t>(a)];
    // An object carries the start of its definition's block, which is what lets an event find its
    // list without searching for the definition.
    EXPECT_EQ(objectA->hoEvents, infoA.oilEvents);
    EXPECT_EQ(objectB->hoEvents, w.run.rhOiList[static_cast<size_t>(b)]->oilEvents);
    // The table is indexed by the condition number without its sign: code -5 is entry 5 of the
    // block.
    const int list = w.prog.listPointers[static_cast<size_t>(infoA.oilEvents + 5)];
    EXPECT_EQ(listAt(w.prog, list), (std::vector<std::pair<const CEventGroup*, int>>{{&l0, 0}, {&l3, 0}}));
    EXPECT_EQ(listAt(w.prog, w.prog.listPointers[static_cast<size_t>(infoA.oilEvents + 6)]),
              (std::vector<std::pair<const CEventGroup*, int>>{{&l2, 0}}));

    // The kind 77 is not the object's own. The lines are still found, because the block comes from
    // the object, and rhCurCode keeps the code just as it was passed.
    EXPECT_TRUE(w.prog.handle_Event(objectA, code(-5, 77)));
    EXPECT_EQ(log, (std::vector<std::string>{"A5 first.eva1", "A5 third.eva1"}));
    EXPECT_EQ(w.prog.rhCurCode, code(-5, 77));

    log.clear();
    w.prog.handle_GlobalEvents(code(-2, OBJ_GAME));
    EXPECT_EQ(log, (std::vector<std::string>{"game 2.eva1"}));
    EXPECT_FALSE(w.prog.rhEventAlways);
}

// A line flagged as always is registered twice, once at the head of the pointers and once under
// its event.
TEST(Dispatch, AlwaysLinesStandInTheAlwaysListAndInTheirEventsList) {
    World w;
    std::vector<std::string> log;
    auto always = named(code(-3, SYS), 0, "always", log);
    always->evtFlags = CEvent::EVFLAGS_ALWAYS;
    CEventGroup& line = w.line(conditions(std::move(always)), actions());
    w.line(conditions(named(code(-3, SYS), 0, "event only", log)), actions());
    w.assemble();
    EXPECT_TRUE(w.prog.rhEventAlways);
    // The always list starts at entry 0 and ends with a null like the others.
    EXPECT_EQ(w.prog.eventPointersGroup[0], &line);
    EXPECT_EQ(w.prog.eventPointersGroup[1], nullptr);
    // Running list 0 with no object evaluates only the always line; the event below runs both
    // lines in file order.
    w.prog.computeEventList(0, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"always.eva1"}));
    log.clear();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    EXPECT_EQ(log, (std::vector<std::string>{"always.eva1", "event only.eva1"}));
}

// A number is looked up only inside its block: outside it there is no list,
// and nothing is read beyond the tables.
TEST(Dispatch, NumbersOutsideTheirBlockHaveNoList) {
    World w;
    std::vector<std::string> log;
    // The counts size the blocks, so they have to be set before assemble.
    w.prog.nConditions.fill(3);
    const int a = w.definition(10, OBJ_SPR);
    CObject* object = w.object(a);
    // Lines with numbers beyond the block are put in the program as well. Assembling has to accept
    // them and leave them without a list.
    for (int n : {1, 3, 4, 84, 85, 200, 32767})
        w.line(conditions(named(code(-n, OBJ_SPR), 10, "sprite " + std::to_string(n), log)), actions());
    for (int n : {1, 3, 4, 100})
        w.line(conditions(named(code(-n, OBJ_PLAYER), 0, "player " + std::to_string(n), log)), actions());
    w.assemble();

    struct Case {
        // Negated to form the code, so -5 stands for a code with a positive number and 0 for
        // number zero. Neither may find a list.
        int number;
        // True sends the event through an object, false through the system type.
        bool object;
        // Empty means no line may run; for an object, handle_Event must then return false as well.
        std::vector<std::string> runs;
    } cases[] = {
        {1, true, {"sprite 1.eva1"}},
        {3, true, {"sprite 3.eva1"}},
        {4, true, {"sprite 4.eva1"}},
        // A sprite's block has 3 own conditions after the 80 common ones.
        {84, true, {"sprite 84.eva1"}},
        {85, true, {}},
        {200, true, {}},
        {32767, true, {}},
        {0, true, {}},
        {-5, true, {}},
        {1, false, {"player 1.eva1"}},
        {3, false, {"player 3.eva1"}},
        {4, false, {}},
        {100, false, {}},
        {0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.object ? "object " : "system ") << c.number);
        log.clear();
        // The object's own block decides, whatever kind the code names.
        if (c.object)
            EXPECT_EQ(w.prog.handle_Event(object, code(-c.number, OBJ_TEXT)), !c.runs.empty());
        else
            w.prog.handle_GlobalEvents(code(-c.number, OBJ_PLAYER));
        EXPECT_EQ(log, c.runs);
    }
}

// With no definitions nothing follows the last system block, so a table one entry too short would
// show here: number 5 is the largest that a count of 5 allows.
TEST(Dispatch, LastSystemBlockWithoutDefinitionsHasRoomForItsLargestNumber) {
    World w;
    std::vector<std::string> log;
    w.prog.nConditions.fill(0);
    w.prog.nConditions[6] = 5; // OBJ_SYSTEM, the last block
    w.line(conditions(named(code(-5, SYS), 0, "largest", log)), actions());
    w.assemble();
    w.prog.handle_GlobalEvents(code(-5, SYS));
    EXPECT_EQ(log, (std::vector<std::string>{"largest.eva1"}));
}

// A collision can be raised from either object, so a line is registered for the condition's object
// and for the one in its parameter. A qualifier in the parameter stands for each of its members.
TEST(Dispatch, CollisionLinesStandInBothSidesLists) {
    World w;
    std::vector<std::string> log;
    w.qualifier(1, OBJ_SPR);
    const int a = w.definition(10, OBJ_SPR, {1});
    const int b = w.definition(11, OBJ_SPR, {1});
    const int c = w.definition(12, OBJ_SPR);
    CEventGroup& ab =
        w.line(conditions(with(named(code(-14, OBJ_SPR), 10, "A with B", log), objectParam(11, OBJ_SPR))),
               actions());
    // A is both the condition's object and a member of the qualifier. The line must still appear
    // once in A's list, or one collision would run it twice.
    CEventGroup& aq = w.line(conditions(with(named(code(-14, OBJ_SPR), 10, "A with the qualifier", log),
                                             objectParam(0x8001, OBJ_SPR))),
                             actions());
    CEventGroup& cq = w.line(conditions(with(named(code(-14, OBJ_SPR), 12, "C with the qualifier", log),
                                             objectParam(0x8001, OBJ_SPR))),
                             actions());
    w.assemble();
    // Returns the lines in one definition's list for condition 14, without their condition
    // positions.
    auto lines = [&](int oil) {
        std::vector<const CEventGroup*> v;
        for (auto& [line, cnd] :
             listAt(w.prog, w.prog.listPointers[static_cast<size_t>(
                                w.run.rhOiList[static_cast<size_t>(oil)]->oilEvents + 14)]))
            v.push_back(line);
        return v;
    };
    // A is a member of the qualifier that C collides with.
    EXPECT_EQ(lines(a), (std::vector<const CEventGroup*>{&ab, &aq, &cq}));
    // B is named as condition object by none of the lines. It gets the first through the parameter
    // and the other two through the qualifier.
    EXPECT_EQ(lines(b), (std::vector<const CEventGroup*>{&ab, &aq, &cq}));
    // C is outside the qualifier, so it has just the line that names it.
    EXPECT_EQ(lines(c), (std::vector<const CEventGroup*>{&cq}));
}

// The same line is listed once for each block, with the position of the block's first condition:
// 0, 2 and 4, the OR separators being at 1 and 3.
TEST(Dispatch, OrBlocksRegisterEachAndTakeTheSortOfTheFirstOr) {
    World w;
    std::vector<std::string> log;
    const int a = w.definition(10, OBJ_SPR);
    CEventGroup& line =
        w.line(conditions(named(code(-5, OBJ_SPR), 10, "first", log), make<TestCnd>(code(-25, SYS)),
                          named(code(-5, OBJ_SPR), 10, "second", log), make<TestCnd>(code(-24, SYS)),
                          named(code(-5, OBJ_SPR), 10, "third", log)),
               actions());
    w.assemble();
    const int list =
        w.prog.listPointers[static_cast<size_t>(w.run.rhOiList[static_cast<size_t>(a)]->oilEvents + 5)];
    EXPECT_EQ(listAt(w.prog, list),
              (std::vector<std::pair<const CEventGroup*, int>>{{&line, 0}, {&line, 2}, {&line, 4}}));
    EXPECT_EQ(line.evgEvents[1]->evtCode, code(-25, SYS));
    // This separator was written as -24. Assembling gives it the code of the line's first OR, so
    // one line never mixes both sorts.
    EXPECT_EQ(line.evgEvents[3]->evtCode, code(-25, SYS));
    EXPECT_NE(line.evgFlags & CEventGroup::EVGFLAGS_ORINGROUP, 0);
    EXPECT_NE(line.evgFlags & CEventGroup::EVGFLAGS_ORLOGICAL, 0);
}

TEST(Dispatch, ALineWhoseFirstConditionIsEmptyRegistersUnderTheNextAndNeverHolds) {
    World w;
    std::vector<std::string> log;
    auto conds = conditions(named(code(-3, SYS), 0, "second", log));
    // Stands for a condition that could not be made. The entry stays in place, so the remaining
    // condition is at position 1.
    conds.insert(conds.begin(), nullptr);
    auto act = make<TestAct>(code(0, SYS));
    TestAct* seen = act.get();
    w.line(std::move(conds), actions(std::move(act)));
    w.assemble();
    w.prog.handle_GlobalEvents(code(-3, SYS));
    // Not even the second condition is evaluated: the empty entry fails the line first, and the
    // action is not reached.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(seen->served.empty());
}

// Builds a name made of one string constant and an end token. The comparison starts at 9, a value
// the test never expects afterwards, so a field that assembling left alone would show.
std::unique_ptr<CParam> nameParam(const std::u16string& name) {
    auto p = std::make_unique<PARAM_EXPRESSION>();
    p->code = 22;
    p->comparaison = 9;
    auto s = std::make_unique<EXP_STRING>();
    s->code = code(3, SYS);
    s->string = name;
    p->tokens.push_back(std::move(s));
    p->tokens.push_back(std::make_unique<EXP_END>());
    return p;
}

// The names differ only in case and must lead to one loop entry, kept in lower case.
TEST(Dispatch, OnLoopLinesOfConstantNames) {
    World w;
    auto start1 = with(make<TestAct>(code(14, SYS)), nameParam(u"Loop"));
    auto start2 = with(make<TestAct>(code(14, SYS)), nameParam(u"LOOP"));
    // These pointers are taken before the actions move into the line, so the parameters can be
    // read again after assembling.
    auto* first = static_cast<PARAM_EXPRESSION*>(start1->evtParams[0].get());
    auto* second = static_cast<PARAM_EXPRESSION*>(start2->evtParams[0].get());
    w.line(conditions(make<TestCnd>(code(-3, SYS))), actions(std::move(start1), std::move(start2)));
    CEventGroup& onLoop =
        w.line(conditions(with(make<TestCnd>(code(-16, SYS)), nameParam(u"LOOP"))), actions());
    w.assemble();
    // Stops the test here if the table is empty, since the next checks index its first entry.
    ASSERT_EQ(w.run.rh4PosOnLoop.size(), 1u);
    EXPECT_EQ(w.run.rh4PosOnLoop[0].m_name, u"loop");
    // The lines of a loop end with a null, like the event lists.
    EXPECT_EQ(w.run.rh4PosOnLoop[0].m_pointers, (std::vector<CEventGroup*>{&onLoop, nullptr}));
    // Both fields held 9 before assemble, which rewrites them in place: 1 for the first start, 0
    // for the second.
    EXPECT_EQ(first->comparaison, 1);
    EXPECT_EQ(second->comparaison, 0);
    // Every loop name here is a constant, so nothing marks the program as needing names worked out
    // at run time.
    EXPECT_FALSE(w.prog.complexOnLoop);
}

} // namespace
