// The run header: set-up geometry and tables, the random generator and the
// direction picker, the game loop's clock and object walk, the queued system
// events, the end-of-loop callbacks and the packed exit value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Application/StateMachineFixture.h"
#include "Extensions/CExtension.h"
#include "Extensions/CRunExtension.h"
#include "Objects/CObject.h"
#include "writer/EventWriter.h"

using statetest::frames;
using statetest::Game;

namespace {

// Draws from a given seed. Each draw: seed = seed * 31415 + 1 (32 bits), then
// ((seed & 0xFFFF) * n) >> 16. From seed 0 with n = 100: seed 1 gives
// 100 >> 16 = 0; seed 31416 gives 3141600 >> 16 = 47; seed 986933641 has low
// half 27017, giving 2701700 >> 16 = 41.
TEST(CRun, RandomDrawsFollowTheSeed) {
    // The length of draws sets how many numbers are drawn. Range 1 can only give 0, since the low
    // half is below 65536. Range 65536 gives the low half itself, so its draws show the seeds' low
    // halves 1, 31416 and 27017. Range 0 gives 0 each time.
    struct Case {
        int32_t seed;
        int range;
        std::vector<int> draws;
    } cases[] = {
        {0, 100, {0, 47, 41, 73, 0}},     {1234, 100, {52, 64, 79, 18, 55}},
        {65535, 32, {16, 17, 3, 14, 25}}, {0, 1, {0, 0, 0}},
        {0, 65536, {1, 31416, 27017}},    {0, 0, {0, 0}},
    };
    auto app = apptest::loadApp(frames(0));
    for (const auto& c : cases) {
        // A run of its own for each case, so the draws of one case cannot move the seed of the
        // next.
        CRun run(app.app.get(), nullptr);
        run.randomGenerator.rh3Graine = c.seed;
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(run.random(c.range));
        EXPECT_EQ(got, c.draws) << "seed " << c.seed << ", range " << c.range;
    }
    // The seed wraps at 32 bits: 65535 * 31415 + 1 and on.
    CRun run(app.app.get(), nullptr);
    // The first step gives 65535 * 31415 + 1 = 2058782026, which still fits a signed 32-bit value.
    // The second step multiplies that by 31415 and passes the limit, so from there on the seed is
    // known only modulo 2^32. The range plays no part in the seed.
    run.randomGenerator.rh3Graine = 65535;
    for (int i = 0; i < 5; ++i)
        run.random(32);
    EXPECT_EQ(run.randomGenerator.rh3Graine, -5649798);
}

TEST(CRun, DirectionFromAMask) {
    struct Case {
        std::string name;
        int32_t seed;
        int mask;
        int direction;
        // Whether the generator moves. A mask with one set bit must leave the seed alone, or the
        // later draws of a game would all shift by one.
        bool draws;
    } cases[] = {
        {"one bit needs no draw", 0, 0x100, 8, false},
        {"the highest bit", 0, static_cast<int>(0x80000000u), 31, false},
        // random(2) from seed 0 is 0: the first set bit.
        {"two bits, first drawn", 0, 0b1010, 1, true},
        // From seed 1234: seed 38766111, low half 34335, 68670 >> 16 = 1.
        {"two bits, second drawn", 1234, 0b1010, 3, true},
        {"no bit draws among all 32", 1234, 0, (34335 * 32) >> 16, true},
        {"every bit draws among all 32", 1234, -1, (34335 * 32) >> 16, true},
    };
    auto app = apptest::loadApp(frames(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRun run(app.app.get(), nullptr);
        run.randomGenerator.rh3Graine = c.seed;
        EXPECT_EQ(run.get_Direction(c.mask), c.direction);
        // A changed seed proves a draw here, because one step takes 0 to 1 and 1234 to 38766111;
        // neither starting seed maps to itself.
        EXPECT_EQ(run.randomGenerator.rh3Graine != c.seed, c.draws);
    }
}

TEST(CRun, SeedComesFromTheFrameOrTheClock) {
    struct Case {
        std::string name;
        std::optional<int> seed;
        int32_t expected;
    } cases[] = {
        {"frame seed", 1234, 1234},
        {"frame seed 0xFFFF is a seed", 0xFFFF, 65535},
        // Set up at 70 s + 20 ms of host clock: 70020 & 0xFFFF.
        {"no seed: the clock's milliseconds", std::nullopt, 70020 & 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(1);
        // The seed is optional, so 0xFFFF is a value like others and only an empty optional turns
        // to the clock.
        d.frames[0].randomSeed = c.seed;
        Game g(d);
        // At one tick a second, 70 steps bring the host clock to 70 s before the game starts. That
        // lies past 65535 ms on purpose: the seed then shows the cut to 16 bits, 70020 - 65536 =
        // 4484.
        g.host.setTickRate(1);
        for (int i = 0; i < 70; ++i)
            g.host.step();
        g.start();
        g.tick();
        // The seed is read after the first loop has run, so this also holds the set-up and an
        // empty loop to making no draw.
        EXPECT_EQ(g.run().randomGenerator.rh3Graine, c.expected);
    }
}

TEST(CRun, SlotsAndDestroyList) {
    struct Case {
        std::string name;
        std::optional<int> maxObjects; // none: no event block
        // The count the frame reports, which can differ from the run's. Without an event block the
        // frame says 0 while the run still makes 300 slots; a block that asks for 12 is raised to
        // 300 in the frame already.
        int frameSlots;
        int slots;
        // The sizes follow slots / 32 + 1: 300 / 32 + 1 = 10 and 320 / 32 + 1 = 11. An exact
        // multiple of 32 therefore gets one word more than the division needs.
        size_t destroyWords;
    } cases[] = {
        {"no event block", std::nullopt, 0, 300, 10},
        {"a block below the floor", 12, 300, 300, 10},
        {"300 slots", 300, 300, 300, 10},
        {"320 slots", 320, 320, 320, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(1);
        if (c.maxObjects) {
            writer::EventBlockDesc block;
            block.maxObjects = *c.maxObjects;
            d.frames[0].eventBlock = writer::writeEventBlock(block, false);
        }
        Game g(d);
        g.start();
        g.tick();
        EXPECT_EQ(g.app->frame->maxObjects, c.frameSlots);
        EXPECT_EQ(g.run().rhMaxObjects, c.slots);
        EXPECT_EQ(g.run().rhObjectList.size(), static_cast<size_t>(c.slots));
        ASSERT_EQ(g.run().rhDestroyList.size(), c.destroyWords);
        for (int32_t word : g.run().rhDestroyList)
            EXPECT_EQ(word, 0);
    }
}

TEST(CRun, LevelSizeAndZones) {
    struct Case {
        std::string name;
        // A right or bottom edge of -1 means no bound and becomes 0x7FFFF000. That leaves 4095 up
        // to the largest int, so the 480 and 300 added for the kill zone do not overflow.
        writer::RectDesc virtualRect;
        int levelSx, levelSy;
        // The kill zone reaches 480 past the level sideways and 300 up and down: 1280 + 480 = 1760
        // and 960 + 300 = 1260.
        int xMaxKill, yMaxKill;
        // The inner zone ends 64 right of the window and 16 below it, as long as that lies within
        // the level. For a level 600 wide, 640 + 64 = 704 passes the edge, so the bound becomes
        // 600 + 480 = 1080.
        int xMax, yMax;
    } cases[] = {
        {"bounded", {0, 0, 1280, 960}, 1280, 960, 1760, 1260, 640 + 64, 480 + 16},
        {"unbounded edges",
         {0, 0, -1, -1},
         0x7FFFF000,
         0x7FFFF000,
         0x7FFFF000 + 480,
         0x7FFFF000 + 300,
         704,
         496},
        // The window passes the level's edge: the kill zone's bound.
        {"level smaller than the window", {0, 0, 600, 400}, 600, 400, 1080, 700, 1080, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(1);
        d.frames[0].virtualRect = c.virtualRect;
        Game g(d);
        g.start();
        g.tick();
        const CRun& r = g.run();
        EXPECT_EQ(r.rhLevelSx, c.levelSx);
        EXPECT_EQ(r.rhLevelSy, c.levelSy);
        EXPECT_EQ(r.rh3XMaximumKill, c.xMaxKill);
        EXPECT_EQ(r.rh3YMaximumKill, c.yMaxKill);
        EXPECT_EQ(r.rh3XMaximum, c.xMax);
        EXPECT_EQ(r.rh3YMaximum, c.yMax);
        // The window at 0: the minimum takes the kill zone's bound, not -64.
        EXPECT_EQ(r.rh3XMinimum, -480);
        EXPECT_EQ(r.rh3YMinimum, -300);
        EXPECT_EQ(r.rh3XMinimumKill, -480);
        EXPECT_EQ(r.rh3YMinimumKill, -300);
        EXPECT_EQ(r.rh3WindowSx, 640);
        EXPECT_EQ(r.rh3WindowSy, 480);
    }
}

TEST(CRun, NewFrameDimensionsChangeOnlyTheDirectionsGiven) {
    Game g(frames(1));
    g.start();
    g.tick();
    CRun& r = g.run();
    const int levelSx = r.rhLevelSx;
    const int xMaximum = r.rh3XMaximum;
    // A width of 0 leaves every horizontal value checked here as it was. The height of 200
    // replaces both the level's and the window's height, and the vertical bounds are worked out
    // anew: 200 + 300 = 500.
    r.updateFrameDimensions(0, 200);
    EXPECT_EQ(r.rhLevelSx, levelSx);
    EXPECT_EQ(r.rh3XMaximum, xMaximum);
    EXPECT_EQ(r.rhLevelSy, 200);
    EXPECT_EQ(r.rh3WindowSy, 200);
    EXPECT_EQ(r.rh3YMaximumKill, 500);
    EXPECT_EQ(r.rh3YMaximum, 500); // 0 + 200 + 16 passes the level
    // A height of -1 leaves the level's height alone, just as the width of 0 did. The new width
    // moves the kill bound to 300 + 480 = 780.
    r.updateFrameDimensions(300, -1);
    EXPECT_EQ(r.rhLevelSx, 300);
    EXPECT_EQ(r.rh3XMaximumKill, 780);
    EXPECT_EQ(r.rhLevelSy, 200);
}

TEST(CRun, PackedExitValue) {
    struct Case {
        std::string name;
        int code;
        int param;
        // The low 16 bits hold the code and the high 16 the parameter: code 3 with parameter 7
        // gives 0x00070003. Code -2 keeps its low half 0xFFFE, and code 101 is turned into -2
        // before packing.
        int32_t packed;
    } cases[] = {
        {"next frame", 1, 0, 1},
        {"frame index with bit 15", 3, 0x8005, static_cast<int32_t>(0x80050003u)},
        {"frame handle", 3, 7, 0x00070003},
        {"restart in place reads as end of game", 101, 2, 0x0002FFFE},
        {"end of game", -2, 0, 0x0000FFFE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(frames(1));
        g.start();
        g.tick();
        CRun& r = g.run();
        // The parameter must be in place before the call, since killRunLoop takes only the code
        // and packs the parameter from the run.
        r.rhQuitParam = c.param;
        const int32_t packed = r.killRunLoop(c.code, false);
        EXPECT_EQ(packed, c.packed);
        EXPECT_FALSE(g.app->frame->rhOK);
        // The layers' planes are gone with the frame's end.
        EXPECT_EQ(g.app->frame->layers[0]->planeBack, nullptr);
    }
    // The high half keeps its sign for the state machine.
    EXPECT_LT(static_cast<int32_t>(0x80050003u), 0);
}

TEST(CRun, MovementTimerCoefficientFollowsTheLoopsElapsedTime) {
    auto d = frames(1);
    d.header->frameRate = 25; // 40 ms a tick
    // The coefficient is the loop's elapsed seconds times this base: 40 ms at base 60 gives 0.040
    // * 60 = 2.4.
    d.frames[0].mvtTimerBase = 60;
    Game g(d);
    g.start();
    g.tick();
    // The first loop runs in the tick that set the frame up.
    EXPECT_EQ(g.run().rhTimerDelta, 0);
    EXPECT_DOUBLE_EQ(g.run().rh4MvtTimerCoef, 0.0);
    g.tick();
    EXPECT_EQ(g.run().rhTimerDelta, 40);
    EXPECT_DOUBLE_EQ(g.run().rh4MvtTimerCoef, 2.4);
}

// At 50 loops a second the root's collection rhythm is every
// int(50 x 1.51) = 75 loops.
TEST(CRun, CollectionRhythmOfTheRoot) {
    Game g(frames(1));
    g.start();
    // The tick that sets the frame up also runs its first loop, so 74 ticks are 74 loops, one
    // short of the rhythm.
    g.tick(74);
    EXPECT_EQ(g.run().nLoopGC, 0);
    g.tick();
    // nLoopGC holds the number of the loop that last collected. It stays put between collections,
    // so it reads 75 and then 150.
    EXPECT_EQ(g.run().nLoopGC, 75);
    g.tick(75);
    EXPECT_EQ(g.run().nLoopGC, 150);
}

// Objects put into the slots by hand, since no kind of object exists yet.
struct Probe : CObject {
    Probe(std::vector<int>& log, int id) : log(log), id(id) {}
    void handle() override {
        log.push_back(id);
        if (onHandle) onHandle();
    }
    void modif() override { ++modifs; }
    // The probes of a test share its one log, which must outlive them.
    std::vector<int>& log;
    int id;
    int modifs = 0;
    std::function<void()> onHandle;
};

TEST(CRun, ObjectWalkInSlotOrder) {
    Game g(frames(1));
    g.start();
    g.tick();
    CRun& r = g.run();
    std::vector<int> log;
    std::vector<std::unique_ptr<Probe>> probes;
    // The slot doubles as the id, so the log reads as a list of slots. The run's object count has
    // to rise with each slot filled by hand.
    auto place = [&](int slot) {
        probes.push_back(std::make_unique<Probe>(log, slot));
        r.rhObjectList[static_cast<size_t>(slot)] = probes.back().get();
        ++r.rhNObjects;
        return probes.back().get();
    };
    Probe* first = place(0);
    place(5);
    // Slot 2 is filled but asks for no handling, so 2 appears in neither log below.
    place(2)->hoCallRoutine = false;
    // Object 5 makes one above it and one below it while it is handled.
    probes[1]->onHandle = [&] {
        // Object 5 is handled again in the next walk. Without this check it would put new probes
        // into slots 7 and 1 a second time and raise the count again.
        if (r.rhObjectList[7] != nullptr) return;
        // This may regrow the vector of probes while one of them is being handled. Only the owning
        // pointers move; the probe itself stays at its address.
        place(7);
        place(1);
        // Tells the walk under way that two objects were added. It then goes on to slot 7 in the
        // same pass.
        r.rh4ObjectAddCreate += 2;
    };
    first->hoBaseNoRepeat = std::make_unique<CArrayList<ObjectRef>>();
    // The address is kept to show that the walk hands the list itself over to hoPrevNoRepeat,
    // without a copy, and leaves hoBaseNoRepeat null.
    CArrayList<ObjectRef>* collided = first->hoBaseNoRepeat.get();

    g.tick();
    // Slot 1, below the creator, waits for the next walk.
    EXPECT_EQ(log, (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(first->hoPrevNoRepeat.get(), collided);
    EXPECT_EQ(first->hoBaseNoRepeat, nullptr);

    log.clear();
    g.tick();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 5, 7}));

    // Frame end empties the slots; the objects are the caller's.
    r.rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    g.tick();
}

TEST(CRun, RedisplayOfChangedObjects) {
    Game g(frames(1));
    g.start();
    g.tick();
    CRun& r = g.run();
    std::vector<int> log;
    struct Case {
        int oeFlags;
        bool hasCommon;
        bool changed;
        // A redraw needs both a changed common part and a flag for sprites, movements or
        // animations. The last case has the sprite flag but no common part, so its change counts
        // for nothing.
        bool redrawn;
    } cases[] = {
        {512, true, true, true},  // sprites
        {16, true, true, true},   // movements
        {32, true, false, false}, // animations, unchanged
        {256, true, true, false}, // values only: draws itself
        {512, false, true, false},
    };
    std::vector<std::unique_ptr<Probe>> probes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto p = std::make_unique<Probe>(log, static_cast<int>(i));
        p->hoOEFlags = cases[i].oeFlags;
        // A change is told to the object's run, by its slot.
        if (cases[i].hasCommon) {
            p->roc = std::make_unique<CRCom>(p.get(), &r.rhDisplayChanged, static_cast<int>(i * 3));
            p->roc->rcChanged = cases[i].changed;
        }
        // Slots 0, 3, 6, 9 and 12: the gaps make the loop pass empty slots between the objects.
        r.rhObjectList[i * 3] = p.get();
        ++r.rhNObjects;
        probes.push_back(std::move(p));
    }
    g.tick();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probes[i]->modifs, cases[i].redrawn ? 1 : 0);
        // Only a redrawn object surely has a common part to look into. The redraw clears its flag,
        // so the next loop would not draw it again.
        if (cases[i].redrawn) {
            EXPECT_FALSE(probes[i]->roc->rcChanged);
        }
    }
    // The probes are destroyed before the game, so the slots must be emptied first or they would
    // point at dead objects.
    r.killFrameObjects();
}

TEST(CRun, DirectionOfAnObject) {
    auto app = apptest::loadApp(frames(0));
    CRun run(app.app.get(), nullptr);
    std::vector<int> log;
    Probe object(log, 0);
    // An object without a common part has direction 0.
    EXPECT_EQ(run.getDir(&object), 0);
    object.roc = std::make_unique<CRCom>();
    object.roc->rcDir = 12;
    EXPECT_EQ(run.getDir(&object), 12);
    object.rom = std::make_unique<CRMvt>();
    object.rom->rmMovement = std::make_unique<CMove>();
    object.rom->rmMovement->hoPtr = &object;
    // An installed movement does not change the answer: it is still the 12 held in rcDir.
    EXPECT_EQ(run.getDir(&object), 12);
}

TEST(CRun, EndOfLoopCallbacksRunOnceAndAreDropped) {
    struct Ext : CRunExtension {
        void onEndOfGameLoop() override { ++calls; }
        int calls = 0;
    };
    // Extension objects put straight into two slots.
    auto extension = [](int slot, int creationId) {
        auto e = std::make_unique<CExtension>(std::make_unique<Ext>());
        e->hoNumber = slot;
        e->hoCreationId = creationId;
        return e;
    };
    // The cast holds because the extensions of this test are all built around an Ext.
    auto calls = [](const CExtension& e) { return static_cast<const Ext&>(*e.ext).calls; };
    Game g(frames(1));
    g.start();
    g.tick();
    CRun& r = g.run();
    ASSERT_GE(r.rhObjectList.size(), 2u);
    ASSERT_EQ(r.rhNObjects, 0);
    auto a = extension(0, 41), b = extension(1, 42);
    r.rhObjectList[0] = a.get();
    r.rhObjectList[1] = b.get();
    r.eoglList_addObject(a.get());
    r.eoglList_addObject(b.get());
    // The first object is queued twice but called once in the loop.
    r.eoglList_addObject(a.get());
    g.tick();
    EXPECT_EQ(calls(*a), 1);
    EXPECT_EQ(calls(*b), 1);
    // A further loop adds no call, which shows that the list was emptied after the first.
    g.tick();
    EXPECT_EQ(calls(*a), 1);

    // One killed, and one whose slot a newer object took, before the calls.
    auto newer = extension(1, 43);
    // The list is filled while both objects still sit in their slots. By the time of the calls
    // slot 0 is empty and slot 1 holds creation id 43 where 42 was queued, so neither entry is
    // called and the newcomer is not called in their place.
    r.eoglList_addObject(a.get());
    r.eoglList_addObject(b.get());
    r.rhObjectList[0] = nullptr;
    r.rhObjectList[1] = newer.get();
    g.tick();
    EXPECT_EQ(calls(*a), 1);
    EXPECT_EQ(calls(*b), 1);
    EXPECT_EQ(calls(*newer), 0);
    r.rhObjectList[1] = nullptr;
}

// Logs its id together with the run it was given, so a test can check the order and the run at
// once.
struct Recorded : CSysEvent {
    Recorded(std::vector<std::pair<int, CRun*>>& log, int id) : log(log), id(id) {}
    void execute(CRun* run) override { log.emplace_back(id, run); }
    std::vector<std::pair<int, CRun*>>& log;
    int id;
};

TEST(CRun, QueuedSystemEventsRunAfterTheLoopAndWaitDuringAPause) {
    Game g(frames(2));
    std::vector<std::pair<int, CRun*>> log;
    auto queue = [&](int id) { g.app->sysEvents.push_back(std::make_unique<Recorded>(log, id)); };
    g.start();
    // Queued before the first frame: they wait for its first loop.
    queue(1);
    g.tick();
    CRun* run = g.app->run.get();
    EXPECT_EQ(log, (std::vector<std::pair<int, CRun*>>{{1, run}}));
    EXPECT_TRUE(g.app->sysEvents.empty());

    log.clear();
    // Two ticks pass while paused and the queue keeps both events. The first loop after resume
    // runs them in the order they were queued.
    run->pause();
    queue(2);
    queue(3);
    g.tick(2);
    EXPECT_TRUE(log.empty());
    run->resume();
    g.tick();
    EXPECT_EQ(log, (std::vector<std::pair<int, CRun*>>{{2, run}, {3, run}}));

    // They run also in the loop that ends the frame.
    log.clear();
    queue(4);
    run->rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    g.tick();
    // The run is compared by address only, so this check holds whether or not the frame's end
    // destroyed it.
    EXPECT_EQ(log, (std::vector<std::pair<int, CRun*>>{{4, run}}));
}

TEST(CRun, RunFlagIsSetOnlyDuringTheGameLoop) {
    struct Watch : CSysEvent {
        explicit Watch(int& flags) : flags(flags) {}
        void execute(CRun* run) override { flags = run->rhApp->appRunFlags; }
        int& flags;
    };
    Game g(frames(1));
    g.start();
    // -1 has every bit set, so the check for a cleared flag fails if the event never ran.
    int queued = -1;
    g.app->sysEvents.push_back(std::make_unique<Watch>(queued));
    std::vector<int> log;
    int during = -1;
    auto probe = std::make_unique<Probe>(log, 0);
    probe->onHandle = [&] { during = g.app->appRunFlags; };
    g.tick();
    EXPECT_EQ(queued & CRunApp::ARF_INGAMELOOP, 0); // gone before the queue ran
    // The probe goes in only after the first tick, because the slots are made when the frame is
    // set up.
    g.run().rhObjectList[0] = probe.get();
    g.run().rhNObjects = 1;
    g.tick();
    EXPECT_EQ(during & CRunApp::ARF_INGAMELOOP, CRunApp::ARF_INGAMELOOP);
    EXPECT_EQ(g.app->appRunFlags & CRunApp::ARF_INGAMELOOP, 0);
    // The probe dies before the game does, so its slot is emptied here.
    g.run().killFrameObjects();
}

} // namespace
