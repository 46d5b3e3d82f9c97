// The run header's services to extensions and players: the storage that
// outlives frames, the clicks and the focus handed to extension objects, and
// a player's lives running out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Events/RunFixture.h"
#include "Events/CPushedEvent.h"
#include "Events/EventCodes.h"
#include "Extensions/CExtStorage.h"
#include "Extensions/CExtension.h"

namespace {

using runtest::World;

// The value tells apart two records stored under the same id. The id is not set here: the test
// finds it filled in once addStorage has taken the record.
struct Kept : CExtStorage {
    explicit Kept(int v) : value(v) {}
    int value;
};

TEST(PlayerServices, StorageKeepsTheFirstRecordOfAnId) {
    World w;
    EXPECT_EQ(w.run.getStorage(5), nullptr); // before any store
    w.run.addStorage(std::make_unique<Kept>(1), 5);
    // Id 5 is already taken, so this record is not kept: the value read back below is 1, not 2.
    w.run.addStorage(std::make_unique<Kept>(2), 5);
    w.run.addStorage(std::make_unique<Kept>(3), 6);
    auto* five = dynamic_cast<Kept*>(w.run.getStorage(5));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->value, 1);
    EXPECT_EQ(five->id, 5);
    // The list is the application's: another run header of it sees it.
    CRun other(w.app.app.get(), nullptr);
    EXPECT_EQ(other.getStorage(5), five);
    w.run.delStorage(5);
    EXPECT_EQ(w.run.getStorage(5), nullptr);
    ASSERT_NE(w.run.getStorage(6), nullptr);
    EXPECT_EQ(static_cast<Kept*>(w.run.getStorage(6))->value, 3);
    w.run.delStorage(99); // nothing stored under it
}

// Records what the frame runner hands an extension.
struct Recorder : CRunExtension {
    // The log is held by reference, so the vector must outlive the recorder. Both extensions share
    // one log, which makes their relative order visible.
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void click() override { log.push_back(name + " click"); }
    void doubleClick() override { log.push_back(name + " double"); }
    void setFocus(bool focus) override { log.push_back(name + (focus ? " focus" : " blur")); }
    std::vector<std::string>& log;
    std::string name;
};

// Places objects straight into the slot list instead of creating them through the run, so the
// object count is raised by hand for each entry.
struct Extensions {
    Extensions() {
        w.run.rhObjectList.assign(300, nullptr);
        // An active object between the two: not an extension.
        add(2, std::make_unique<Recorder>(log, "first"), 10, 10, 20, 10);
        plain.hoType = 2;
        plain.hoNumber = 3;
        w.run.rhObjectList[3] = &plain;
        ++w.run.rhNObjects;
        add(7, std::make_unique<Recorder>(log, "second"), 100, 100, 5, 5);
    }
    void add(int slot, std::unique_ptr<CRunExtension> ext, int x, int y, int width, int height) {
        auto e = std::make_unique<CExtension>(std::move(ext));
        e->hoType = CExtLoader::JTV_BASE + 1;
        e->hoNumber = slot;
        e->hoX = x;
        e->hoY = y;
        e->hoImgWidth = width;
        e->hoImgHeight = height;
        // The list gets a bare pointer while owned keeps the object; the address survives the move
        // below, because only the unique_ptr moves.
        w.run.rhObjectList[static_cast<size_t>(slot)] = e.get();
        ++w.run.rhNObjects;
        owned.push_back(std::move(e));
    }
    // Runs before the members are destroyed. The objects go before w, which is declared first and
    // so destroyed last; emptying the slots here leaves it no dangling pointers.
    ~Extensions() { w.run.rhObjectList.assign(300, nullptr); }

    World w;
    std::vector<std::string> log;
    CObject plain;
    std::vector<std::unique_ptr<CExtension>> owned;
};

TEST(PlayerServices, ClicksReachEveryExtensionInSlotOrder) {
    Extensions x;
    x.w.run.click();
    x.w.run.doubleClick();
    // click serves slots 2 and 7 before doubleClick starts; the plain object in slot 3 logs
    // nothing.
    EXPECT_EQ(x.log, (std::vector<std::string>{"first click", "second click", "first double", "second double"}));
}

TEST(PlayerServices, FocusGoesToTheExtensionsUnderThePointer) {
    struct Case {
        int x, y;
        std::vector<std::string> log;
    } cases[] = {
        {10, 10, {"first focus", "second blur"}}, // the top-left corner is inside
        {29, 19, {"first focus", "second blur"}},
        {30, 15, {"first blur", "second blur"}}, // the right edge is outside
        {15, 20, {"first blur", "second blur"}}, // so is the bottom edge
        {104, 104, {"first blur", "second focus"}},
    };
    // The first extension covers x 10 to 29 and y 10 to 19, the second 100 to 104 both ways. Both
    // are told on each call, with a blur when the pointer is elsewhere.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Extensions x;
        x.w.run.playerInput.rh2MouseX = c.x;
        x.w.run.playerInput.rh2MouseY = c.y;
        x.w.run.setFocus();
        EXPECT_EQ(x.log, c.log);
    }
}

// Only a drop from above zero to zero pushes the event: 3 to 0 does, while 0 to 0 has none left to
// lose and 2 to 5 does not reach zero.
TEST(PlayerServices, LivesRunningOutPushOneEvent) {
    struct Case {
        int from, to;
        bool pushed;
    } cases[] = {{3, 0, true}, {0, 0, false}, {0, 2, false}, {3, 3, false}, {2, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        World w;
        auto& lives = *w.app->getLives();
        lives[1] = c.from;
        w.run.actPla_FinishLives(1, c.to);
        EXPECT_EQ(lives[1], c.to);
        const auto* queue = w.prog.rh2PushedEvents.get();
        // The queue pointer can be null when nothing was pushed; that counts as empty.
        const size_t n = queue ? queue->size() : 0;
        ASSERT_EQ(n, c.pushed ? 1u : 0u);
        if (c.pushed) {
            const CPushedEvent& e = queue->front();
            EXPECT_EQ(e.routine, CPushedEvent::ROUTINE_GLOBAL);
            EXPECT_EQ(e.code, codes::EVENT_NOMORELIVES);
            EXPECT_EQ(e.param, 0);
            EXPECT_EQ(e.slot, -1);
            EXPECT_EQ(e.oi, 1); // the player
        }
    }
}

} // namespace
