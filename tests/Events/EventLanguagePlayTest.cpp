// Event programs with objects, played from data files on the headless host
// and checked on screen: clicks, the pointer, the wheel, timers, value and
// zone conditions, and the actions that hide, show, move and destroy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Application/CRunApp.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Support/Played.h"
#include "writer/JsonDescription.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// One 640 x 480 frame on black at 50 ticks a second (20 ms a tick), with
// 20 x 20 boxes: five red ones (handle 0) at x 50 to 450, y 100, each with
// alterable value 0 = 7 but the one at 450 (handle 1, same picture, value
// 8), a green one (handle 2) at 100, 300 and a blue one (handle 3) at
// 300, 300. Hot spots at the top-left corner.
writer::AppDesc game(const std::string& lines) {
    const std::string text = R"({
      "header": { "frameRate": 50 },
      "globalValues": [0, 0, 0],
      "images": [
        { "handle": 0, "width": 20, "height": 20, "color": "#FF0000" },
        { "handle": 1, "width": 20, "height": 20, "color": "#00FF00" },
        { "handle": 2, "width": 20, "height": 20, "color": "#0000FF" } ],
      "objects": [
        { "handle": 0, "type": 2, "common": { "values": [7], "animations": [{ "directions": [{ "frames": [0] }] }] } },
        { "handle": 1, "type": 2, "common": { "values": [8], "animations": [{ "directions": [{ "frames": [0] }] }] } },
        { "handle": 2, "type": 2, "common": { "animations": [{ "directions": [{ "frames": [1] }] }] } },
        { "handle": 3, "type": 2, "common": { "animations": [{ "directions": [{ "frames": [2] }] }] } } ],
      "frames": [{ "background": "#000000",
        "levelObjects": [
          { "oiHandle": 0, "x": 50, "y": 100 }, { "oiHandle": 0, "x": 150, "y": 100 },
          { "oiHandle": 0, "x": 250, "y": 100 }, { "oiHandle": 0, "x": 350, "y": 100 },
          { "oiHandle": 1, "x": 450, "y": 100 },
          { "oiHandle": 2, "x": 100, "y": 300 }, { "oiHandle": 3, "x": 300, "y": 300 } ],
        "events": { "lines": )" +
                             lines + "}}]}";
    return writer::parseAppDescription(nlohmann::json::parse(text), ".");
}

struct Play : support::Played {
    explicit Play(const std::string& lines) : support::Played(game(lines)) {}
    int global(int n) { return g.app->getGlobalValueAt(n).getInt(); }
};

TEST(EventLanguagePlay, AClickOnAnObjectDestroysIt) {
    Play p(R"([
      { "conditions": [{ "name": "CND_MCLICKONOBJECT", "params": [{ "click": 0 }, { "object": { "oi": 2, "type": 2 } }] }],
        "actions": [{ "name": "ACT_EXTDESTROY", "kind": 2, "oi": 2 },
                    { "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] }] } ])");
    EXPECT_EQ(p.pixel(105, 305), kGreen);
    // A click beside it does nothing.
    p.g.host.mouseMove(130, 305);
    p.g.tick();
    p.g.host.mouseDown();
    p.g.host.mouseUp();
    p.g.tick();
    EXPECT_EQ(p.pixel(105, 305), kGreen);
    p.g.tick(20); // past the double-click time
    p.g.host.mouseMove(105, 305);
    p.g.tick();
    p.g.host.mouseDown();
    p.g.host.mouseUp();
    p.g.tick();
    EXPECT_EQ(p.pixel(105, 305), kBlack);
    EXPECT_EQ(p.global(0), 1);
    EXPECT_EQ(p.g.run().rhNObjects, 6);
}

TEST(EventLanguagePlay, ThePointerOverAnObjectHidesItAndTheWheelShowsItAgain) {
    Play p(R"([
      { "conditions": [{ "name": "CND_MONOBJECT", "flags": ["EVFLAGS_ALWAYS"], "params": [{ "object": { "oi": 3, "type": 2 } }] }],
        "actions": [{ "name": "ACT_EXTHIDE", "kind": 2, "oi": 3 }] },
      { "conditions": [{ "name": "CND_MOUSEWHEELUP" }],
        "actions": [{ "name": "ACT_EXTSHOW", "kind": 2, "oi": 3 },
                    { "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_MOUSEWHEELDOWN" }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 2 }, { "value": 1 }] }] } ])");
    EXPECT_EQ(p.pixel(305, 305), kBlue);
    p.g.host.mouseMove(310, 310);
    p.g.tick(2);
    EXPECT_EQ(p.pixel(305, 305), kBlack);
    // Away from it, turning the wheel up shows it again.
    p.g.host.mouseMove(600, 10);
    p.g.host.wheel(120);
    p.g.tick(2);
    EXPECT_EQ(p.pixel(305, 305), kBlue);
    EXPECT_EQ(p.global(1), 1);
    EXPECT_EQ(p.global(2), 0);
    p.g.host.wheel(-120);
    p.g.tick();
    EXPECT_EQ(p.global(1), 1);
    EXPECT_EQ(p.global(2), 1);
}

TEST(EventLanguagePlay, TimersAtTheirExactLoops) {
    Play p(R"([
      { "conditions": [{ "name": "CND_TIMERSUP", "params": [{ "time": 100 }] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_EVERY2", "flags": ["EVFLAGS_ALWAYS"], "params": [{ "time": 60 }] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] } ])");
    // Each loop's frame time and what the lines have done by its end.
    CRun& run = p.g.run();
    std::vector<int> timers, over, every;
    for (int i = 0; i < 9; ++i) {
        timers.push_back(run.rhTimer);
        over.push_back(p.global(0));
        every.push_back(p.global(1));
        p.g.tick();
    }
    EXPECT_EQ(timers, (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140, 160}));
    // Strictly above 100 ms: from the loop at 120.
    EXPECT_EQ(over, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 2, 3}));
    // Counting starts at the first evaluation, then 60 ms of loops.
    EXPECT_EQ(every, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
}

// A zone holds three of the five red boxes: one hide serves exactly those;
// a value comparison moves the one box whose value is 8.
TEST(EventLanguagePlay, ZoneAndValueConditionsServeTheirSelection) {
    Play p(R"([
      { "conditions": [{ "name": "CND_START" }, { "name": "CND_CHOOSEALLINZONE_OLD", "params": [{ "zone": [0, 0, 300, 200] }] }],
        "actions": [{ "name": "ACT_EXTHIDE", "kind": 2, "oi": 0 },
                    { "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_EXTCMPVARINT", "kind": 2, "oi": 1, "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "alterable": 0 }, { "value": { "comparison": "=", "value": 8 } }] }],
        "actions": [{ "name": "ACT_EXTSETPOS", "kind": 2, "oi": 1, "params": [{ "position": { "x": 500, "y": 400 } }] }] },
      { "conditions": [{ "name": "CND_EXTCMPVARINT", "kind": 2, "oi": 0, "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "alterable": 0 }, { "value": { "comparison": "<>", "value": 7 } }] }],
        "actions": [{ "name": "ACT_EXTDESTROY", "kind": 2, "oi": 0 }] } ])");
    p.g.tick();
    for (int x : {55, 155, 255})
        EXPECT_EQ(p.pixel(x, 105), kBlack) << x;
    EXPECT_EQ(p.pixel(355, 105), kRed);
    // The one whose value is 8 has moved.
    EXPECT_EQ(p.pixel(455, 105), kBlack);
    EXPECT_EQ(p.pixel(505, 405), kRed);
    // The hide line ran once, whatever its number of objects.
    EXPECT_EQ(p.global(0), 1);
    EXPECT_EQ(p.g.run().rhNObjects, 7);
}

// The box at 150 is destroyed but not yet killed when the second line's
// zone keeps only the one at 250: unlinking the one at 50 drops the
// destroyed one from the chain too, without counting it down. The count
// left over lets the value test hold although the one object it tests
// fails.
TEST(EventLanguagePlay, AZoneKeepsTheCountOfADestroyedObjectItDrops) {
    Play p(R"([
      { "conditions": [{ "name": "CND_CHOOSEALLINZONE_OLD", "flags": ["EVFLAGS_ALWAYS"], "params": [{ "zone": [140, 90, 160, 110] }] }],
        "actions": [{ "name": "ACT_EXTDESTROY", "kind": 2, "oi": 0 }] },
      { "conditions": [{ "name": "CND_EXTSHOWN", "kind": 2, "oi": 0, "flags": ["EVFLAGS_ALWAYS"] },
                       { "name": "CND_CHOOSEALLINZONE_OLD", "params": [{ "zone": [240, 90, 260, 110] }] },
                       { "name": "CND_EXTCMPVARINT", "kind": 2, "oi": 0,
                         "params": [{ "alterable": 0 }, { "value": { "comparison": "=", "value": 99 } }] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 0 }, { "value": 1 }] }] } ])");
    EXPECT_EQ(p.global(0), 1);
}

} // namespace

namespace {

// An object whose one animation has a red, a green and a blue frame and
// does not advance by itself; a start line forces its frame.
TEST(EventLanguagePlay, ForcedFramesAndAnimationsShow) {
    const std::string text = R"({
      "header": { "frameRate": 50 },
      "images": [
        { "handle": 0, "width": 20, "height": 20, "color": "#FF0000" },
        { "handle": 1, "width": 20, "height": 20, "color": "#00FF00" },
        { "handle": 2, "width": 20, "height": 20, "color": "#0000FF" } ],
      "objects": [
        { "handle": 0, "type": 2, "common": { "animations": [
            { "id": "ANIMID_STOP", "directions": [{ "frames": [0, 1, 2] }] },
            { "id": "ANIMID_USER1", "directions": [{ "frames": [1] }] } ] } } ],
      "frames": [{ "background": "#000000",
        "levelObjects": [{ "oiHandle": 0, "x": 100, "y": 100 }, { "oiHandle": 0, "x": 200, "y": 100 }],
        "events": { "lines": [
          { "conditions": [{ "name": "CND_TIMERSUP", "params": [{ "time": 30 }] }, { "name": "CND_ONCE" }],
            "actions": [{ "name": "ACT_EXTFORCEFRAME", "kind": 2, "oi": 0, "params": [{ "frame": 2 }] }] },
          { "conditions": [{ "name": "CND_TIMERSUP", "params": [{ "time": 70 }] }, { "name": "CND_ONCE" }],
            "actions": [{ "name": "ACT_EXTFORCEANIM", "kind": 2, "oi": 0, "params": [{ "animation": 12 }] }] } ] } }]
    })";
    statetest::Game g(writer::parseAppDescription(nlohmann::json::parse(text), "."));
    g.start();
    g.tick(2);
    auto pixel = [&](int x) { return g.host.renderStage()->getPixel(x, 105); };
    EXPECT_EQ(pixel(105), 0xFF0000u);
    g.tick(2); // the loop at 40 ms forces the frame
    EXPECT_EQ(pixel(105), 0x0000FFu);
    EXPECT_EQ(pixel(205), 0x0000FFu);
    g.tick(2); // at 80 ms the user animation
    EXPECT_EQ(pixel(105), 0x00FF00u);
}

} // namespace
