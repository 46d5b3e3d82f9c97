// Object selection: walks that narrow a definition's or a qualifier's
// selection, first touches, additions, kind-wide walks and the OR marks.
#include <gtest/gtest.h>

#include <vector>

#include "Events/RunFixture.h"

namespace {

using namespace runtest;

// Walks the reference's selection, dropping the objects whose slot is in
// drop; answers the slots visited and the count the walk ends with.
std::pair<std::vector<int>, int> narrow(World& w, int oiList, std::vector<int> drop) {
    std::vector<int> seen;
    CObject* o = w.prog.evt_FirstObject(oiList);
    int count = w.prog.evtNSelectedObjects;
    for (; o != nullptr; o = w.prog.evt_NextObject()) {
        seen.push_back(o->hoNumber);
        if (std::find(drop.begin(), drop.end(), o->hoNumber) != drop.end()) {
            w.prog.evt_DeleteCurrentObject();
            --count;
        }
    }
    return {seen, count};
}

TEST(Selection, WalksNarrowAndLaterWalksSeeOnlyWhatWasKept) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> drops; // per walk
        std::vector<std::vector<int>> seen;
        std::vector<int> kept;
    } cases[] = {
        // Objects 0, 1, 2 in slots; the chain is newest first: 2, 1, 0.
        {"one walk keeps all", {{}}, {{2, 1, 0}}, {2, 1, 0}},
        {"first then second walk", {{1}, {2}}, {{2, 1, 0}, {2, 0}}, {0}},
        {"head then next: the third stays as head", {{2, 1}}, {{2, 1, 0}}, {0}},
        {"last dropped", {{0}}, {{2, 1, 0}}, {2, 1}},
        {"all dropped", {{2, 1, 0}, {}}, {{2, 1, 0}, {}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const int a = w.definition(10, OBJ_SPR);
        for (int i = 0; i < 3; ++i)
            w.object(a);
        w.assemble();
        w.prog.rh2EventCount = 5;
        for (size_t k = 0; k < c.drops.size(); ++k) {
            auto [seen, count] = narrow(w, a, c.drops[k]);
            EXPECT_EQ(seen, c.seen[k]) << "walk " << k;
            EXPECT_EQ(count, static_cast<int>(c.seen[k].size() - c.drops[k].size())) << "walk " << k;
        }
        EXPECT_EQ(selection(w, a), c.kept);
        EXPECT_EQ(w.run.rhOiList[0]->oilNumOfSelected, static_cast<int>(c.kept.size()));
    }
}

TEST(Selection, TwoDefinitionsNarrowApartAndNothingIsClearedBetweenEvaluations) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    w.object(a); // 0
    w.object(b); // 1
    w.object(a); // 2
    w.object(b); // 3
    w.assemble();

    w.prog.rh2EventCount = 1;
    narrow(w, a, {2});
    narrow(w, b, {});
    EXPECT_EQ(selection(w, a), (std::vector<int>{0}));
    EXPECT_EQ(selection(w, b), (std::vector<int>{3, 1}));

    // The next evaluation finds both untouched: its first walk selects all.
    w.prog.rh2EventCount = 2;
    EXPECT_EQ(selection(w, a), (std::vector<int>{-2}));
    EXPECT_EQ(narrow(w, a, {}).first, (std::vector<int>{2, 0}));
}

TEST(Selection, FirstTouchAfterAFailedConditionSelectsNothing) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    w.assemble();
    w.prog.rh2EventCount = 3;
    w.prog.rh4ConditionsFalse = true;
    EXPECT_EQ(w.prog.evt_FirstObject(a), nullptr);
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));
}

TEST(Selection, ADefinitionWithoutObjectsEndsTouchedAndEmpty) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.assemble();
    w.prog.rh2EventCount = 3;
    EXPECT_EQ(w.prog.evt_FirstObject(a), nullptr);
    EXPECT_EQ(w.prog.evtNSelectedObjects, 0);
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));
}

// The next step after dropping the only object left reads no current object.
TEST(Selection, NextAfterDroppingTheOnlyObjectAnswersNone) {
    for (bool byKind : {false, true}) {
        SCOPED_TRACE(byKind ? "kind-wide walk" : "definition walk");
        World w;
        const int a = w.definition(10, OBJ_SPR);
        w.object(a);
        w.assemble();
        w.prog.rh2EventCount = 4;
        CObject* o = byKind ? w.prog.evt_FirstObjectFromType(OBJ_SPR) : w.prog.evt_FirstObject(a);
        ASSERT_NE(o, nullptr);
        w.prog.evt_DeleteCurrentObject();
        EXPECT_EQ(w.prog.rh2EventPos, nullptr);
        EXPECT_EQ(byKind ? w.prog.evt_NextObjectFromType() : w.prog.evt_NextObject(), nullptr);
        EXPECT_EQ(selection(w, a), (std::vector<int>{}));
    }
}

TEST(Selection, AddingAnObject) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* first = w.object(a);
    CObject* second = w.object(a);
    w.object(a);
    w.assemble();

    w.prog.rh2EventCount = 1;
    w.prog.evt_AddCurrentObject(first);
    w.prog.evt_AddCurrentObject(first);
    EXPECT_EQ(selection(w, a), (std::vector<int>{0}));
    EXPECT_EQ(w.run.rhOiList[0]->oilNumOfSelected, 1);
    w.prog.evt_AddCurrentObject(second);
    EXPECT_EQ(selection(w, a), (std::vector<int>{0, 1}));
    EXPECT_EQ(w.run.rhOiList[0]->oilNumOfSelected, 2);

    // Touched and emptied, then added to.
    w.prog.rh2EventCount = 2;
    w.prog.deselectThem(a);
    w.prog.evt_AddCurrentObject(second);
    EXPECT_EQ(selection(w, a), (std::vector<int>{1}));
}

TEST(Selection, QualifierWalksVisitEveryMemberInOrder) {
    World w;
    w.qualifier(3, OBJ_SPR);
    const int a = w.definition(10, OBJ_SPR, {3});
    const int b = w.definition(11, OBJ_SPR, {5, 3});
    const int c = w.definition(12, OBJ_SPR, {4}); // not a member
    w.object(a);                                  // 0
    w.object(a);                                  // 1
    w.object(b);                                  // 2
    w.object(b);                                  // 3
    w.object(b);                                  // 4
    w.object(c);                                  // 5
    w.object(a);                                  // 6
    w.assemble();
    ASSERT_EQ(w.prog.qualToOiList.size(), 1u);
    EXPECT_EQ(w.prog.qualToOiList[0].qoiList, (std::vector<int>{10, a, 11, b}));

    // A touched with two selected, B untouched with three: five visited, A's
    // first, and B gets its first touch.
    w.prog.rh2EventCount = 7;
    narrow(w, a, {6});
    auto [seen, count] = narrow(w, 0x8000, {});
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 4, 3, 2}));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(selection(w, b), (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(selection(w, c), (std::vector<int>{-2}));

    // Dropping the whole first member goes on with the next one.
    auto second = narrow(w, 0x8000, {1, 0});
    EXPECT_EQ(second.first, (std::vector<int>{1, 0, 4, 3, 2}));
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));

    // A qualifier that names no definition of the frame is empty.
    World e;
    e.qualifier(9, OBJ_SPR);
    e.definition(10, OBJ_SPR, {3});
    e.object(0);
    e.assemble();
    EXPECT_TRUE(e.prog.qualToOiList[0].qoiList.empty());
    EXPECT_EQ(e.prog.evt_FirstObject(0x8000), nullptr);
}

TEST(Selection, QualifierMembersByKindAndRepeatedSlots) {
    World w;
    w.qualifier(3, OBJ_SPR);
    w.qualifier(3, OBJ_TEXT);
    const int sprite = w.definition(10, OBJ_SPR, {3, 3});
    const int text = w.definition(11, OBJ_TEXT, {3});
    w.assemble();
    EXPECT_EQ(w.prog.qualToOiList[0].qoiList, (std::vector<int>{10, sprite, 10, sprite}));
    EXPECT_EQ(w.prog.qualToOiList[1].qoiList, (std::vector<int>{11, text}));
    // The same handle resolves by the kind.
    EXPECT_EQ(w.prog.get_OiListOffset(static_cast<int16_t>(0x8003), OBJ_TEXT), 0x8001);
    EXPECT_EQ(w.prog.get_OiListOffset(static_cast<int16_t>(0x8003), OBJ_SPR), 0x8000);
}

// References that reach the tables unresolved name no object unless they
// stand for a definition or qualifier of the frame.
TEST(Selection, ReferencesOutsideTheTablesNameNoObject) {
    World w;
    w.qualifier(3, OBJ_SPR);
    const int a = w.definition(10, OBJ_SPR, {3});
    w.object(a);
    w.assemble();
    w.prog.rh2EventCount = 1;
    struct Case {
        int oiList;
        bool found;
    } cases[] = {{0, true},
                 {1, false},
                 {57, false},
                 {-1, false},
                 {0x8000, true},
                 {0x8001, false},
                 {static_cast<int16_t>(0x8000), true},
                 {0xFFFF, false},
                 {0x7FFF, false},
                 {1 << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oiList);
        w.prog.rh2EventCount++;
        EXPECT_EQ(w.prog.evt_FirstObject(c.oiList) != nullptr, c.found);
        EXPECT_EQ(w.prog.get_ExpressionObjects(c.oiList) != nullptr, c.found);
        EXPECT_EQ(w.prog.qual_GetFirstOiList(c.oiList) != -1, c.found);
    }
}

// References the assembly leaves as the file holds them (system kinds,
// player tokens, code-62 expressions) reach the tables checked.
TEST(Selection, ReferencesLeftAsLoadedAreChecked) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    TestAct system(code(0, SYS));
    system.evtOiList = 40;
    TestAct playerKind(code(80, OBJ_PLAYER));
    playerKind.evtOiList = static_cast<int16_t>(0x8003);
    w.line(conditions(yes(code(-3, SYS))), actions());
    w.assemble();
    EXPECT_EQ(system.evtOiList, 40);
    w.prog.rh2EventCount = 9;
    w.prog.rh2ActionCount = 1;
    EXPECT_EQ(w.prog.get_ActionObjects(&system), nullptr);
    EXPECT_NE(system.evtFlags & CEvent::EVFLAGS_NOTDONEINSTART, 0);
    EXPECT_EQ(w.prog.get_ActionObjects(&playerKind), nullptr);
    w.prog.rh2ActionOn = true;
    EXPECT_EQ(w.prog.get_ExpressionObjects(55), nullptr);
    EXPECT_EQ(w.prog.get_ExpressionObjects(0), w.objects[0].get());
    w.prog.rh2ActionOn = false;
}

TEST(Selection, KindWideWalks) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int t = w.definition(11, OBJ_TEXT);
    const int b = w.definition(12, OBJ_SPR);
    w.object(a); // 0
    w.object(t); // 1
    w.object(b); // 2
    w.assemble();
    w.prog.rh2EventCount = 1;
    w.prog.rh4PickFlags.fill(0);

    std::vector<int> seen;
    for (CObject* o = w.prog.evt_FirstObjectFromType(OBJ_SPR); o; o = w.prog.evt_NextObjectFromType())
        seen.push_back(o->hoNumber);
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(selection(w, t), (std::vector<int>{-2}));

    // Every kind: only the kind not picked yet in this line is selected
    // anew, and the walk starts there; called again when every kind is
    // picked, it starts at the first selection there is.
    seen.clear();
    for (CObject* o = w.prog.evt_FirstObjectFromType(-1); o; o = w.prog.evt_NextObjectFromType())
        seen.push_back(o->hoNumber);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(w.prog.evt_FirstObjectFromType(-1)->hoNumber, 0);
    w.prog.deselectThem(a);
    EXPECT_EQ(w.prog.evt_FirstObjectFromType(-1)->hoNumber, 1);
}

TEST(Selection, OrMarksAddUpAndBranchSelectsTheMarked) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    w.object(a); // 0
    w.object(a); // 1
    w.object(a); // 2
    w.object(b); // 3
    w.assemble();
    w.prog.rh4EventCountOR = 1;

    // First sub-event keeps 0 of A; the second keeps 2 of A.
    w.prog.rh2EventCount = 1;
    narrow(w, a, {2, 1});
    w.prog.evt_MarkSelectedObjects();
    w.prog.rh2EventCount = 2;
    narrow(w, a, {1, 0});
    w.prog.evt_MarkSelectedObjects();

    w.prog.rh2EventCount = 3;
    w.prog.evt_BranchSelectedObjects();
    // Instance-chain order; B was never marked and stays untouched.
    EXPECT_EQ(selection(w, a), (std::vector<int>{2, 0}));
    EXPECT_EQ(w.run.rhOiList[0]->oilNumOfSelected, 2);
    EXPECT_EQ(selection(w, b), (std::vector<int>{-2}));
}

TEST(Selection, TestAndSetBits) {
    std::array<uint32_t, 4> words{};
    EXPECT_FALSE(CEventProgram::bts(words, 33));
    EXPECT_TRUE(CEventProgram::bts(words, 33));
    EXPECT_EQ(words[1], 2u);
    EXPECT_FALSE(CEventProgram::bts(words, 127));
    EXPECT_EQ(words[3], 0x80000000u);
    // Kinds beyond the words have no bit.
    EXPECT_FALSE(CEventProgram::bts(words, 128));
    EXPECT_FALSE(CEventProgram::bts(words, 128));
}

} // namespace
