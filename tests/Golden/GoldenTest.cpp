// Golden display trees: a small data file played headless for a number of
// ticks, with an optional input script, then the display tree dumped as text
// and compared with the dump kept in tests/Golden/expected/<case>.txt.
//
// To add a case: put its description in tests/Golden/cases/ (the writer's
// JSON format, pictures relative to that folder), add a row to kCases, and
// make its expected dump as below.
//
// To make or remake the expected dumps after a deliberate change, run
//     QDM_UPDATE_GOLDEN=1 build/default/tests/qdm_tests --gtest_filter='Golden.*'
// which writes the files instead of comparing; review them with git diff
// before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Application/CRunApp.h"
#include "Application/StateMachineFixture.h"
#include "DisplayDump.h"
#include "Host/InputScript.h"
#include "Movements/CMoveBullet.h"
#include "Movements/CMoveDef.h"
#include "Movements/CRMvt.h"
#include "OI/COI.h"
#include "Objects/CCreateObjectInfo.h"
#include "Support/Objects.h"
#include "writer/JsonDescription.h"

namespace {

const std::filesystem::path kDir = QDM_GOLDEN_DIR;

struct GoldenCase {
    // Names the expected dump.
    const char* name;
    // The description in cases/.
    const char* file;
    int ticks;
    // Input script in the player's --input format; empty for none.
    const char* input = "";
    // Done before each tick (counted from 1) once the run exists: what no
    // event line of the language asks for yet, through the run's own entry
    // points.
    void (*step)(CRun& run, int tick) = nullptr;
};

// The window follows a point to the right: the back layer, at half the
// coefficient, moves half as far.
void scrollRight(CRun& run, int tick) {
    if (tick == 2) run.setDisplay(400, 240, -1, 3);
    if (tick == 5) run.setDisplay(840, 240, -1, 3);
}

// The gun fires a pellet east, as a shoot action makes one; a pellet
// placed in the frame keeps the definition in the frame's list.
void fireEast(CRun& run, int tick) {
    if (tick != 2) return;
    CObject* gun = support::firstOf(run, u"Gun");
    const int slot = run.f_CreateObject(-1, support::definitionNamed(run, u"Pellet"), gun->hoX + 10, gun->hoY, 0,
                                        CCreateObjectInfo::COF_NOMOVEMENT | CCreateObjectInfo::COF_HIDDEN, 0, -1);
    ASSERT_GE(slot, 0);
    CObject* pellet = run.rhObjectList[static_cast<size_t>(slot)];
    pellet->roc->rcDir = 0;
    pellet->rom->initSimple(pellet, CMoveDef::MVTYPE_BULLET, false);
    pellet->roc->rcSpeed = 48;
    dynamic_cast<CMoveBullet&>(*pellet->rom->rmMovement).init2(gun);
}

// Player 1's score and lives change, as the player actions set them.
void scoreAndLives(CRun& run, int tick) {
    if (tick == 3) {
        (*run.rhApp->getScores())[0] = 1500;
        run.update_PlayerObjects(0, COI::OBJ_SCORE, 1500);
    }
    if (tick == 6) run.actPla_FinishLives(0, 2);
}

// Player 1's keys: the arrows, right 39, up 38, left 37, down 40. Keys go
// down from the second tick: one pressed in the first is not seen.
const GoldenCase kCases[] = {
    // Two loops a frame over three frames of different pictures.
    {"animation-tick-1", "animation.json", 1},
    {"animation-tick-3", "animation.json", 3},
    {"animation-tick-5", "animation.json", 5},
    // Held right, then right and down: it speeds up and turns.
    {"eight-directions-tick-8", "eight-directions.json", 8, "2 key-down 39\n"},
    {"eight-directions-tick-20", "eight-directions.json", 20, "2 key-down 39\n10 key-down 40\n"},
    // Accelerating, then turning left while it runs.
    {"race-car-tick-10", "race-car.json", 10, "2 key-down 38\n"},
    {"race-car-tick-30", "race-car.json", 30, "2 key-down 38\n12 key-down 37\n"},
    // Two balls on their courses from the frame's seed (nothing in the
    // language asks them to bounce yet).
    {"bouncing-ball-tick-10", "bouncing-ball.json", 10},
    {"bouncing-ball-tick-40", "bouncing-ball.json", 40},
    // Along the first step, then down the second from the corner node.
    {"path-tick-10", "path.json", 10},
    {"path-tick-30", "path.json", 30},
    // Follows the pointer, held inside its box.
    {"mouse-tick-3", "mouse.json", 3, "1 mouse-move 180 130\n"},
    {"mouse-tick-6", "mouse.json", 6, "1 mouse-move 180 130\n4 mouse-move 300 20\n"},
    // Falls until the ladder catches it, then walks off it and falls again.
    {"platform-tick-20", "platform.json", 20},
    {"platform-tick-45", "platform.json", 45},
    {"platform-tick-70", "platform.json", 70, "50 key-down 39\n"},
    // A pellet fired east, just out of the gun and then on its way.
    {"shot-tick-2", "shot.json", 2, "", fireEast},
    {"shot-tick-8", "shot.json", 8, "", fireEast},
    // Destroyed: its disappear animation plays, then it goes.
    {"disappear-tick-8", "disappear.json", 8},
    {"disappear-tick-11", "disappear.json", 11},
    {"disappear-tick-13", "disappear.json", 13},
    {"disappear-tick-20", "disappear.json", 20},
    // Posts that never move.
    {"static-tick-10", "static.json", 10},
    // A plug-in movement whose module is not there stands still.
    {"plug-in-tick-10", "plug-in.json", 10},
    // Both destroyed at once: one fades out, the other goes at once.
    {"fades-tick-5", "fades.json", 5},
    {"fades-tick-12", "fades.json", 12},
    {"fades-tick-30", "fades.json", 30},
    // The counter counts, the text changes colour, score and lives change.
    {"values-tick-2", "values.json", 2, "", scoreAndLives},
    {"values-tick-20", "values.json", 20, "", scoreAndLives},
    // A wide frame scrolled twice; its back layer scrolls at half speed.
    {"scrolling-tick-1", "scrolling.json", 1, "", scrollRight},
    {"scrolling-tick-3", "scrolling.json", 3, "", scrollRight},
    {"scrolling-tick-6", "scrolling.json", 6, "", scrollRight},
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The display tree after the case's ticks.
std::string play(const GoldenCase& c) {
    statetest::Game g(writer::loadAppDescription(kDir / "cases" / c.file));
    host::InputScript script = host::InputScript::parse(c.input);
    int tick = 0;
    g.host.setBeforeTick([&] {
        script.deliverUpTo(++tick, g.host);
        if (c.step != nullptr && g.app->run != nullptr) c.step(*g.app->run, tick);
    });
    g.start();
    g.tick(c.ticks);
    return golden::dumpDisplayTree(g.host.stage(), golden::definitionNames(*g.app.app));
}

TEST(Golden, DisplayTreesMatchTheirExpectedDumps) {
    const bool update = std::getenv("QDM_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string dump = play(c);
        const std::filesystem::path expected = kDir / "expected" / (std::string(c.name) + ".txt");
        if (update) {
            std::filesystem::create_directories(expected.parent_path());
            std::ofstream out(expected, std::ios::binary);
            out << dump;
            EXPECT_TRUE(out.good()) << "cannot write " << expected;
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(expected)) << expected << " is missing; see the top of this file";
        EXPECT_EQ(dump, readFile(expected));
    }
}

} // namespace
