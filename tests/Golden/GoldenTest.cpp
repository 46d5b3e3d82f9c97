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

#include "../Application/StateMachineFixture.h"
#include "DisplayDump.h"
#include "Host/InputScript.h"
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
};

const GoldenCase kCases[] = {
    // Two loops a frame over three frames of different pictures.
    {"animation-tick-1", "animation.json", 1},
    {"animation-tick-3", "animation.json", 3},
    {"animation-tick-5", "animation.json", 5},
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
    g.host.setBeforeTick([&] { script.deliverUpTo(++tick, g.host); });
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
