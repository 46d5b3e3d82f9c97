// Selection filters and counts: the zone and line-of-sight filters, counting
// without selecting, and the pick by fixed value.
#include <gtest/gtest.h>

#include <vector>

#include "Conditions/CND_CHOOSEALLINZONE_OLD.h"
#include "Events/RunFixture.h"
#include "Params/PARAM_ZONE.h"

namespace {

using namespace runtest;

PARAM_ZONE zone(int x1, int y1, int x2, int y2) {
    PARAM_ZONE z;
    z.code = 19;
    z.x1 = x1;
    z.y1 = y1;
    z.x2 = x2;
    z.y2 = y2;
    return z;
}

CObject* at(World& w, int oil, int x, int y, int width = 10, int height = 10) {
    CObject* o = w.object(oil);
    o->hoX = x;
    o->hoY = y;
    o->hoImgWidth = width;
    o->hoImgHeight = height;
    return o;
}

TEST(Filters, TheZoneKeepsTheHotSpotsInsideIt) {
    struct Case {
        const char* name;
        int x, y;
        bool inside;
    } cases[] = {
        {"inside", 50, 50, true},      {"on x1 and y1", 10, 20, true}, {"on x2", 100, 50, false},
        {"on y2", 50, 200, false},     {"left of it", 9, 50, false},   {"just inside x2 and y2", 99, 199, true},
    };
    const PARAM_ZONE z = zone(10, 20, 100, 200);
    for (const auto& c : cases) {
        CObject o;
        o.hoX = c.x;
        o.hoY = c.y;
        EXPECT_EQ(CEventProgram::czaCompare(z, o), c.inside) << c.name;
    }
    // Without a size an object counts nowhere for the zone counts.
    CObject flat;
    flat.hoX = 50;
    flat.hoY = 50;
    flat.hoImgHeight = 10;
    EXPECT_FALSE(CEventProgram::ctoCompare(z, flat));
    flat.hoImgWidth = 10;
    EXPECT_TRUE(CEventProgram::ctoCompare(z, flat));
}

TEST(Filters, AnUntouchedDefinitionSelectsOnlyWhatPasses) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int text = w.definition(11, OBJ_TEXT);
    at(w, a, 5, 5);     // 0: outside
    at(w, a, 50, 50);   // 1
    at(w, a, 500, 50);  // 2: outside
    at(w, a, 60, 60);   // 3
    at(w, text, 50, 50); // 4: another kind
    w.assemble();
    w.prog.rh2EventCount = 4;
    EXPECT_EQ(w.prog.select_ZoneTypeObjects(zone(10, 10, 100, 100), OBJ_SPR), 2);
    // In instance-chain order, newest first.
    EXPECT_EQ(selection(w, a), (std::vector<int>{3, 1}));
    EXPECT_EQ(selection(w, text), (std::vector<int>{-2}));

    // After a failed condition an untouched definition selects nothing.
    w.prog.rh2EventCount = 5;
    w.prog.rh4ConditionsFalse = true;
    EXPECT_EQ(w.prog.select_ZoneTypeObjects(zone(10, 10, 100, 100), 0), 0);
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));
    EXPECT_EQ(selection(w, text), (std::vector<int>{}));
}

// A destroyed object is neither tested nor counted; relinking past a failed
// object drops it from the chain and leaves the count as it was. The walks
// take the selection's emptiness from its head, not from the count.
TEST(Filters, ARelinkDropsADestroyedObjectWithoutCountingItDown) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* outside = at(w, a, 500, 500); // 0
    CObject* gone = at(w, a, 50, 50);      // 1
    (void)outside;
    w.assemble();
    w.prog.rh2EventCount = 2;
    // Touched with both selected: newest first, the destroyed one at the head.
    ASSERT_NE(w.prog.evt_FirstObject(a), nullptr);
    gone->hoFlags |= CObject::HOF_DESTROYED;
    EXPECT_EQ(w.prog.select_ZoneTypeObjects(zone(0, 0, 100, 100), OBJ_SPR), 0);
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));
    EXPECT_EQ(w.run.rhOiList[static_cast<size_t>(a)]->oilNumOfSelected, 1);
    EXPECT_EQ(w.prog.evt_FirstObject(a), nullptr);
    EXPECT_EQ(w.prog.evtNSelectedObjects, 0);

    // The condition answers by the objects kept.
    World v;
    const int b = v.definition(10, OBJ_SPR);
    at(v, b, 500, 500);
    auto cnd = with(make<CND_CHOOSEALLINZONE_OLD>());
    cnd->evtParams.push_back(std::make_unique<PARAM_ZONE>(zone(0, 0, 100, 100)));
    v.assemble();
    v.prog.rh2EventCount = 3;
    EXPECT_FALSE(cnd->eva2(&v.run));
    v.run.rhObjectList[0]->hoX = 50;
    v.run.rhObjectList[0]->hoY = 50;
    v.prog.rh2EventCount = 4;
    EXPECT_TRUE(cnd->eva2(&v.run));
}

TEST(Filters, LineOfSightMeetsBoxes) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        int left, top, right, bottom;
        bool meets;
    } cases[] = {
        {"shallow: height 4 at the left edge", 0, 0, 100, 10, 40, 2, 60, 8, true},
        {"steep: x 6 at the bottom edge", 0, 0, 10, 100, 5, 40, 8, 60, true},
        {"shallow, passing above", 0, 0, 100, 10, 40, 7, 60, 8, false},
        {"box before the segment starts", 50, 0, 100, 10, 0, 0, 20, 20, false},
        {"box past the segment's end", 0, 0, 10, 1, 40, 0, 60, 20, false},
        {"a point segment", 5, 5, 5, 5, 0, 0, 10, 10, true},
    };
    for (const auto& c : cases) {
        CObject o;
        o.hoX = c.left;
        o.hoY = c.top;
        o.hoImgWidth = c.right - c.left;
        o.hoImgHeight = c.bottom - c.top;
        EXPECT_EQ(CEventProgram::losCompare(c.x1, c.y1, c.x2, c.y2, o), c.meets) << c.name;
    }
}

TEST(Filters, LineOfSightKeepsLiveObjectsOverEveryDefinition) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_TEXT);
    at(w, a, 40, 2, 20, 6);  // 0: met
    at(w, a, 40, 50, 20, 6); // 1: not
    CObject* dead = at(w, b, 40, 2, 20, 6);
    dead->hoFlags |= CObject::HOF_DESTROYED;
    at(w, b, 80, 5, 10, 10); // 3: met
    w.assemble();
    w.prog.rh2EventCount = 2;
    EXPECT_EQ(w.prog.select_LineOfSight(0, 0, 100, 10), 2);
    EXPECT_EQ(selection(w, a), (std::vector<int>{0}));
    EXPECT_EQ(selection(w, b), (std::vector<int>{3}));
}

TEST(Counts, CountingSelectsNothing) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    at(w, a, 0, 0);        // 0
    at(w, b, 0, 0);        // 1
    at(w, b, 50, 50, 0, 0); // 2: no size
    at(w, b, 50, 50);      // 3
    w.assemble();
    w.prog.rh2EventCount = 2;
    // b's chain is newest first: 3, 2, 1.
    EXPECT_EQ(w.prog.count_ObjectsFromType(0, 1), w.run.rhObjectList[3]);
    EXPECT_EQ(w.prog.count_ObjectsFromType(0, 10), nullptr);
    EXPECT_EQ(w.prog.evtNSelectedObjects, 4);
    EXPECT_EQ(selection(w, a), (std::vector<int>{-2}));
    EXPECT_EQ(selection(w, b), (std::vector<int>{-2}));

    EXPECT_EQ(w.prog.count_ObjectsFromOiList(b, 2), w.run.rhObjectList[1]);
    EXPECT_EQ(w.prog.count_ObjectsFromOiList(0x7FFF, 0), nullptr);
    // The zone count needs a size; the one-definition count does not.
    EXPECT_EQ(w.prog.count_ZoneTypeObjects(zone(0, 0, 100, 100), 2, OBJ_SPR), w.run.rhObjectList[1]);
    EXPECT_EQ(w.prog.count_ZoneOneObject(b, zone(40, 40, 100, 100)), 2);

    // A touched definition counts its selection.
    ASSERT_NE(w.prog.evt_FirstObject(b), nullptr);
    w.prog.evt_DeleteCurrentObject();
    EXPECT_EQ(w.prog.count_ZoneOneObject(b, zone(40, 40, 100, 100)), 1);
    EXPECT_EQ(w.prog.count_ObjectsFromOiList(b, 5), nullptr);
    EXPECT_EQ(w.prog.evtNSelectedObjects, 2);
}

TEST(Counts, PickByFixedValue) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* first = at(w, a, 0, 0);
    CObject* second = at(w, a, 0, 0);
    first->hoCreationId = 3;
    second->hoCreationId = 0x10004; // beyond 16 bits: never reached by a fixed value
    w.assemble();
    w.prog.rh2EventCount = 2;
    EXPECT_FALSE(w.prog.pickFromId((4 << 16) | 1));
    EXPECT_FALSE(w.prog.pickFromId((3 << 16) | 5)); // empty slot
    EXPECT_FALSE(w.prog.pickFromId((2 << 16) | 0)); // another creation
    EXPECT_TRUE(w.prog.pickFromId((3 << 16) | 0));
    EXPECT_EQ(selection(w, a), (std::vector<int>{0}));
    // Touched now: only a selected object can be picked.
    second->hoCreationId = 4;
    EXPECT_FALSE(w.prog.pickFromId((4 << 16) | 1));
    EXPECT_TRUE(w.prog.pickFromId(first->fixedValue()));
}

} // namespace
