// Objects made and ended across game loops: slots, counts, instance chains
// with their end markers, deferred destruction and the creation counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Events/EventCodes.h"
#include "Frame/CLayer.h"
#include "Objects/CCreateObjectInfo.h"
#include "RunLoop/CObjInfo.h"

using namespace objtest;

namespace {

// Active definitions 0 and 1, each placed once, so both are in the frame's
// definition list.
writer::AppDesc twoKinds() {
    auto d = game();
    d.images = {picture(0, 8, 8, 0, 0, kRed), picture(1, 8, 8, 0, 0, kGreen)};
    // The third definition is not placed.
    d.objects = {active(0, showing(0)), active(1, showing(1)), active(2, showing(0))};
    d.frames[0].levelObjects = {placed(0, 0, 10, 10), placed(1, 1, 30, 10)};
    return d;
}

int create(CRun& run, int oi, int slot = -1) {
    return run.f_CreateObject(-1, oi, 50, 50, 0, 0, 0, slot);
}

CObjInfo& entryOf(CRun& run, int oi) {
    for (auto& e : run.rhOiList)
        if (e->oilOi == oi) return *e;
    ADD_FAILURE() << "no entry for " << oi;
    return *run.rhOiList.front();
}

int indexOf(CRun& run, int oi) {
    for (size_t i = 0; i < run.rhOiList.size(); ++i)
        if (run.rhOiList[i]->oilOi == oi) return static_cast<int>(i);
    return -1;
}

// The slots of a definition's chain from its head, checking the links back.
std::vector<int> chain(CRun& run, int oi) {
    std::vector<int> slots;
    const CObjInfo& e = entryOf(run, oi);
    int prev = static_cast<int>(static_cast<uint32_t>(indexOf(run, oi)) | 0x80000000u);
    for (int s = e.oilObject; s >= 0; s = run.rhObjectList[static_cast<size_t>(s)]->hoNumNext) {
        CObject* o = run.rhObjectList[static_cast<size_t>(s)];
        EXPECT_EQ(o->hoNumPrev, prev) << "back link of slot " << s;
        prev = s;
        slots.push_back(s);
        if (slots.size() > 400) break;
    }
    return slots;
}

TEST(ObjectsLife, StartObjectsFillSlotsInOrder) {
    Played p(twoKinds());
    CRun& run = p.run();
    EXPECT_EQ(run.rhNObjects, 2);
    ASSERT_NE(p.object(0), nullptr);
    ASSERT_NE(p.object(1), nullptr);
    EXPECT_EQ(p.object(0)->hoOi, 0);
    EXPECT_EQ(p.object(1)->hoOi, 1);
    EXPECT_EQ(p.object(0)->hoHFII, 0);
    EXPECT_EQ(p.object(0)->hoCreationId, 1);
    EXPECT_EQ(p.object(1)->hoCreationId, 2);
    EXPECT_EQ(p.object(0)->hoX, 10);
    EXPECT_EQ(p.object(1)->hoX, 30);
    EXPECT_EQ(run.rhGameFlags & CRun::GAMEFLAGS_INITIALISING, 0);
    // Every component an active object asks for, in a chain of its own.
    CObject& o = *p.object(0);
    EXPECT_TRUE(o.roc && o.rom && o.roa && o.ros && o.rov);
    EXPECT_EQ(o.roc->rcMovementType, 0);
    EXPECT_EQ(o.roc->rcImage, 0);
    EXPECT_EQ(o.hoImgWidth, 8);
    EXPECT_EQ(entryOf(run, 0).oilNObjects, 1);
    EXPECT_EQ(chain(run, 0), std::vector<int>{0});
    EXPECT_EQ(o.hoNumNext, CRun::CHAIN_END);
    EXPECT_EQ(o.fixedValue(), (1 << 16) | 0);
}

TEST(ObjectsLife, ChainsRunNewestFirst) {
    Played p(twoKinds());
    CRun& run = p.run();
    // Slots 4, 9 and 2, in that order, of the first definition.
    ASSERT_EQ(create(run, 0, 4), 4);
    ASSERT_EQ(create(run, 0, 9), 9);
    ASSERT_EQ(create(run, 0, 2), 2);
    EXPECT_EQ(run.rhNObjects, 5);
    EXPECT_EQ(chain(run, 0), (std::vector<int>{2, 9, 4, 0}));
    EXPECT_EQ(entryOf(run, 0).oilNObjects, 4);
    EXPECT_EQ(chain(run, 1), std::vector<int>{1});

    struct Step {
        int kill;
        std::vector<int> chain;
    } steps[] = {{9, {2, 4, 0}}, {2, {4, 0}}, {0, {4}}, {4, {}}};
    for (const auto& s : steps) {
        run.f_KillObject(s.kill, false);
        EXPECT_EQ(chain(run, 0), s.chain) << "after killing " << s.kill;
        EXPECT_EQ(entryOf(run, 0).oilNObjects, static_cast<int>(s.chain.size()));
    }
    EXPECT_EQ(entryOf(run, 0).oilObject, CRun::CHAIN_END);
    EXPECT_EQ(run.rhNObjects, 1);
    // The freed slots are taken again from the lowest.
    EXPECT_EQ(create(run, 1), 0);
    EXPECT_EQ(create(run, 1), 2);
    EXPECT_EQ(chain(run, 1), (std::vector<int>{2, 0, 1}));
}

TEST(ObjectsLife, DestroyedObjectsStaySelectableUntilTheDestroyStep) {
    Played p(twoKinds());
    CRun& run = p.run();
    ASSERT_EQ(create(run, 0), 2);
    run.destroy_Add(2);
    run.destroy_Add(2); // twice: served once
    EXPECT_EQ(run.rhDestroyPos, 1);
    // Still in its slot, counted and chained.
    ASSERT_NE(p.object(2), nullptr);
    EXPECT_EQ(run.rhNObjects, 3);
    EXPECT_EQ(chain(run, 0), (std::vector<int>{2, 0}));
    p.g.tick();
    EXPECT_EQ(p.object(2), nullptr);
    EXPECT_EQ(run.rhNObjects, 2);
    EXPECT_EQ(run.rhDestroyPos, 0);
    EXPECT_EQ(chain(run, 0), std::vector<int>{0});

    // Several slots across words, in one loop.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(create(run, 1), 2 + i);
    for (int s : {41, 3, 33, 7})
        run.destroy_Add(s);
    EXPECT_EQ(run.rhDestroyPos, 4);
    p.g.tick();
    EXPECT_EQ(run.rhDestroyPos, 0);
    EXPECT_EQ(run.rhNObjects, 38);
    for (int s : {41, 3, 33, 7})
        EXPECT_EQ(p.object(s), nullptr) << s;
    EXPECT_NE(p.object(40), nullptr);
    // A request for an empty slot is counted and served as empty.
    run.destroy_Add(250);
    p.g.tick();
    EXPECT_EQ(run.rhDestroyPos, 0);
    // Outside the slots it is not taken at all.
    run.destroy_Add(-1);
    run.destroy_Add(run.rhMaxObjects);
    EXPECT_EQ(run.rhDestroyPos, 0);
}

TEST(ObjectsLife, OnlyTheLastInstanceRaisesTheDestroyedEvent) {
    Played p(twoKinds());
    CRun& run = p.run();
    const int destroyed = codes::code(codes::EVENT_DESTROYED, 2);
    ASSERT_EQ(create(run, 0, 7), 7);
    ASSERT_EQ(create(run, 0, 3), 3);
    run.rhEvtProg->rhCurCode = 0;
    run.destroy_Add(7);
    run.destroy_Add(0);
    run.destroy_List();
    // Slots 0 and 7 go, in that order; slot 3 lives on, so no event.
    EXPECT_EQ(run.rhEvtProg->rhCurCode, 0);
    EXPECT_EQ(entryOf(run, 0).oilNObjects, 1);
    EXPECT_NE(p.object(3), nullptr);

    // The last one raises it while it is still alive and counted.
    run.destroy_Add(3);
    run.destroy_List();
    EXPECT_EQ(run.rhEvtProg->rhCurCode, destroyed);
    EXPECT_EQ(entryOf(run, 0).oilNObjects, 0);

    // Two in one loop: only the last one killed raises it.
    ASSERT_EQ(create(run, 0, 7), 7);
    ASSERT_EQ(create(run, 0, 3), 3);
    run.rhEvtProg->rhCurCode = 0;
    run.destroy_Add(3);
    run.destroy_Add(7);
    p.g.tick();
    EXPECT_EQ(run.rhEvtProg->rhCurCode, destroyed);
    EXPECT_EQ(p.object(3), nullptr);
    EXPECT_EQ(p.object(7), nullptr);
}

// An object that, while it is killed, asks for another slot's end, as the
// lines of a destroyed event do.
class AsksOnKill : public CObject {
public:
    explicit AsksOnKill(int other) : other_(other) {}
    void kill(bool) override {
        if (other_ >= 0) hoAdRunHeader->destroy_Add(other_);
    }

private:
    int other_;
};

TEST(ObjectsLife, RequestMadeWhileAWordIsServedWaitsForTheNextPass) {
    Played p(twoKinds());
    CRun& run = p.run();
    AsksOnKill first(5), second(-1);
    for (auto [slot, o] :
         {std::pair{3, static_cast<CObject*>(&first)}, std::pair{5, static_cast<CObject*>(&second)}}) {
        o->hoNumber = slot;
        o->hoCreationId = 100 + slot;
        o->hoAdRunHeader = &run;
        run.rhObjectList[static_cast<size_t>(slot)] = o;
        ++run.rhNObjects;
    }
    run.destroy_Add(3);
    run.destroy_List();
    EXPECT_EQ(run.rhObjectList[3], nullptr);
    // Slot 5 lies in the word just served: its request is kept.
    EXPECT_EQ(run.rhObjectList[5], &second);
    EXPECT_EQ(run.rhDestroyPos, 1);
    run.destroy_List();
    EXPECT_EQ(run.rhObjectList[5], nullptr);
    EXPECT_EQ(run.rhDestroyPos, 0);
    EXPECT_EQ(run.rhNObjects, 2);
}

TEST(ObjectsLife, CreationLimitsAndRefusals) {
    Played p(twoKinds());
    CRun& run = p.run();
    ASSERT_EQ(run.rhMaxObjects, 300);
    while (run.rhNObjects < run.rhMaxObjects)
        ASSERT_GE(create(run, 1), 0);
    const int count = run.rh2CreationCount;
    EXPECT_EQ(create(run, 1), -1);
    EXPECT_EQ(run.rh2CreationCount, count);
    run.f_KillObject(17, false);
    EXPECT_EQ(create(run, 1), 17);

    struct Case {
        std::string name;
        int hfii, oi, x, y, layer, slot;
    } refused[] = {
        {"a definition the frame does not place", -1, 2, 10, 10, 0, -1},
        {"a handle without definition", -1, 7, 10, 10, 0, -1},
        {"a layer the frame lacks", -1, 0, 10, 10, 1, -1},
        {"a negative layer without level object", -1, 0, 10, 10, -1, -1},
        {"the level object's position without one", -1, 0, CRun::INTBAD, 10, 0, -1},
        {"a slot beyond the list", -1, 0, 10, 10, 0, 300},
        {"an occupied slot", -1, 0, 10, 10, 0, 0},
    };
    run.f_KillObject(40, false);
    for (const auto& c : refused) {
        const int before = run.rhNObjects;
        EXPECT_EQ(run.f_CreateObject(c.hfii, c.oi, c.x, c.y, 0, 0, c.layer, c.slot), -1) << c.name;
        EXPECT_EQ(run.rhNObjects, before) << c.name;
    }
}

TEST(ObjectsLife, CreationCounterSkipsZero) {
    Played p(twoKinds());
    CRun& run = p.run();
    run.rh2CreationCount = -1;
    const int slot = create(run, 0);
    EXPECT_EQ(p.object(slot)->hoCreationId, 1);
    EXPECT_EQ(run.rh2CreationCount, 1);
    run.rh2CreationCount = 65538;
    const int other = create(run, 0, 5);
    // The creation id's high bits leave the fixed value.
    EXPECT_EQ(p.object(other)->fixedValue(), static_cast<int>((65539u << 16) | 5u));
    EXPECT_EQ(p.object(other)->fixedValue(), (3 << 16) | 5);
}

TEST(ObjectsLife, StartObjectsAndTheirFlags) {
    auto d = game();
    d.images = {picture(0, 8, 8, 0, 0, kRed)};
    writer::ObjectCommonDesc later = showing(0);
    later.oeFlags |= 131072; // OEFLAG_DONTCREATEATSTART
    writer::ObjectCommonDesc hidden = showing(0);
    hidden.flags2 = 0;
    d.objects = {active(0, showing(0)), active(1, later), active(2, hidden)};
    writer::LevelObjectDesc child = placed(1, 0, 20, 20);
    child.parentType = 2;
    d.frames[0].layers.resize(2);
    d.frames[0].levelObjects = {placed(0, 0, 10, 10), child, placed(2, 1, 30, 30), placed(3, 2, 40, 40),
                                // Layers beyond the frame's make nothing.
                                placed(4, 0, 50, 50, 2), placed(5, 0, 50, 50, 900)};
    Played p(d);
    CRun& run = p.run();
    EXPECT_EQ(run.rhNObjects, 2);
    EXPECT_EQ(p.object(0)->hoHFII, 0);
    CObject& h = *p.object(1);
    EXPECT_EQ(h.hoOi, 2);
    EXPECT_NE(h.ros->rsFlags & CRSpr::RSFLAG_HIDDEN, 0);
    EXPECT_EQ(run.find_HeaderObject(3), &h);
    EXPECT_EQ(run.find_HeaderObject(1), nullptr);
    // The definition's level object serves objects made without one.
    const int made = run.f_CreateObject(-1, 2, 5, 5, 0, 0, 1, -1);
    ASSERT_GE(made, 0);
    EXPECT_EQ(p.object(made)->hoHFII, 3);
    EXPECT_EQ(p.object(made)->hoLayer, 1);
    EXPECT_EQ(p.object(made)->ros->rsZOrder, 2);
}

TEST(ObjectsLife, FrameEndKillsEveryObject) {
    auto d = twoKinds();
    d.frames.resize(2);
    d.frames[1].levelObjects = {placed(0, 1, 10, 10)};
    Played p(d);
    create(p.run(), 0);
    p.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    p.g.tick();
    CRun& run = p.run();
    EXPECT_EQ(p.g.app->currentFrame, 1);
    EXPECT_EQ(run.rhNObjects, 1);
    ASSERT_EQ(run.rhOiList.size(), 1u);
    EXPECT_EQ(run.rhOiList[0]->oilOi, 1);
    EXPECT_EQ(p.object(0)->hoCreationId, 1);
}

} // namespace

namespace {

// A definition whose movement list holds mouse-steered movements of the
// given players (0 for a static one).
writer::ObjectInfoDesc steered(int handle, std::vector<int> controls) {
    auto common = showing(0);
    for (int control : controls) {
        writer::MovementDesc m;
        m.type = control == 0 ? 0 : 1;
        m.control = control;
        common.movements.push_back(m);
    }
    return active(handle, common);
}

TEST(ObjectsLife, MouseSteeredMovementsMarkTheirPlayers) {
    struct Case {
        std::vector<int> controls;
        int expected;
    } cases[] = {
        {{0}, 0},
        {{2}, 2},
        {{1, 4}, 1 | 8},
        {{9}, 0},  // no such player
    };
    for (const auto& c : cases) {
        auto d = game();
        d.images = {picture(0, 8, 8, 0, 0, kRed)};
        d.objects = {steered(0, c.controls)};
        d.frames[0].levelObjects = {placed(0, 0, 10, 10)};
        Played p(d);
        EXPECT_EQ(p.run().playerInput.rhMouseUsed, c.expected) << c.controls.front();
    }
}

}  // namespace
