// qdm-build as a maker meets it: the default game and the writer's first
// example build with nothing to say; a wrong reference stops the build and
// names its field; a line that can never run builds with a warning; and the
// first example plays as its README tells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Application/AppFixture.h"
#include "Host/HeadlessHost.h"
#include "Objects/CCounter.h"
#include "Program/RunProgram.h"
#include "RunLoop/CRun.h"
#include "Support/Objects.h"

namespace {

using programtest::runProgram;

TEST(QdmBuild, TheShippedDescriptionsBuildWithoutAWord) {
    programtest::TempDir dir;
    for (const char* json : {QDM_DEFAULT_GAME_JSON, QDM_FIRST_GAME_JSON}) {
        SCOPED_TRACE(json);
        auto r = runProgram(QDM_BUILD, {json, "-o", (dir / "out.qdm").string()}, dir.path());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
    }
}

TEST(QdmBuild, AWrongReferenceStopsTheBuildAndALineThatNeverRunsIsWarnedOf) {
    programtest::TempDir dir;
    auto build = [&](const std::string& lines) {
        std::ofstream(dir / "game.json")
            << R"({ "objects": [{ "handle": 1, "type": 7, "name": "Score" }], "frames": [{ "name": "Level",
                   "levelObjects": [{ "oiHandle": "Score" }], "events": { "lines": [)"
            << lines << "] } }] }";
        return runProgram(QDM_BUILD, {(dir / "game.json").string(), "-o", (dir / "out.qdm").string()},
                          dir.path());
    };
    auto wrong = build(R"({ "conditions": [{ "name": "CND_START" }],
                            "actions": [{ "name": "ACT_CADDVALUE", "oi": "Scroe", "params": [{ "value": 1 }] }] })");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err,
              "qdm-build: frames[0].events.lines[0].actions[0].oi: no object is named \"Scroe\"; did "
              "you mean \"Score\"?\n");
    auto never = build(R"({ "conditions": [{ "name": "CND_CCOUNTER", "oi": "Score",
                                             "params": [{ "value": { "comparison": ">", "value": 3 } }] }],
                            "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": 1 }] }] })");
    EXPECT_EQ(never.exitCode, 0);
    EXPECT_EQ(never.err.rfind("qdm-build: warning: frames[0].events.lines[0]: this line never runs", 0), 0u)
        << never.err;
    EXPECT_EQ(never.errLines(), 1);
}

// The worked example of tools/writer/README.md: a click on the button
// counts, and the level ends after 20 seconds.
TEST(QdmBuild, TheFirstExamplePlaysAsTheReadmeTells) {
    programtest::TempDir dir;
    auto r = runProgram(QDM_BUILD, {QDM_FIRST_GAME_JSON, "-o", (dir / "first.qdm").string()}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    host::HeadlessHost host;
    auto app = apptest::loadBytes(programtest::readBytes(dir / "first.qdm"), &host);
    app->startApplication();
    host.step();
    ASSERT_EQ(app->currentFrame, 0);
    auto clicks = [&]() -> int {
        auto* c = dynamic_cast<CCounter*>(support::firstOf(*app->run, u"Clicks"));
        return c == nullptr ? -1 : c->cpt_GetValue().getInt();
    };
    EXPECT_EQ(clicks(), 0);
    host.mouseMove(640, 620);
    host.mouseDown();
    host.mouseUp();
    host.step();
    EXPECT_EQ(clicks(), 1);
    for (int i = 0; i < 20 * 60 && app->currentFrame == 0; ++i)
        host.step();
    EXPECT_EQ(app->currentFrame, 1);
}

} // namespace
