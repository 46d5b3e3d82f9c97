// The JSON description of an application: fields, defaults, colours, flag
// names, paths relative to the JSON file, and errors that name the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Application/AppFixture.h"
#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"

using nlohmann::json;
using writer::AppDesc;
using writer::DescriptionError;
using writer::parseAppDescription;

namespace {

// Relative source paths resolve against the working directory here. Text that is not JSON at all
// would throw the JSON library's own exception, not DescriptionError, so the callers pass
// well-formed JSON.
AppDesc parse(const char* text) {
    return parseAppDescription(json::parse(text), ".");
}

TEST(JsonDescription, EmptyDescriptionTakesTheDefaults) {
    const AppDesc d = parse("{}");
    ASSERT_TRUE(d.header.has_value());
    EXPECT_FALSE(d.unicode);
    EXPECT_EQ(d.header->windowWidth, 640);
    EXPECT_EQ(d.header->windowHeight, 480);
    EXPECT_EQ(d.header->frameRate, 60);
    EXPECT_EQ(d.header->initialLives, 3);
    EXPECT_EQ(d.header->controlType[0], 5);
    EXPECT_TRUE(d.frames.empty());
    EXPECT_FALSE(d.name.has_value());

    auto app = apptest::loadApp(d);
    EXPECT_EQ(app->gaCxWin, 640);
    // The application keeps the lives as their complement: 3 is held as ~3, which is -4.
    EXPECT_EQ(app->gaLivesInit, ~3);
    EXPECT_EQ(app->pcCtrlKeys[0], 38);
}

// Works in two stages: the parsed AppDesc is checked first, then that description is loaded as an
// application and the result checked. A value already wrong in the first stage points at the
// parser, one wrong in the second alone at the steps after it.
TEST(JsonDescription, DescribedGameLoadsAsDescribed) {
    const AppDesc d = parse(R"({
        "unicode": true,
        "name": "Caf\u00e9", "copyright": "c", "about": "a", "document": "d",
        "header": {
            "flags": ["GA_MIX", "GA_STRETCH"], "newFlags": 4, "otherFlags": ["GAOF_WINDOWED"],
            "windowWidth": 800, "windowHeight": 600, "frameRate": 30,
            "borderColour": "#A0b1C2", "initialScore": 10, "initialLives": 5,
            "players": [{"control": 5, "keys": [87, 83, 65, 68, 1]}, {"control": 0}]
        },
        "options": {"buildType": 3},
        "globalValues": [4, -7], "globalStrings": ["one", ""],
        "objects": [{"handle": 2, "type": 3, "name": "Text", "flags": 4}],
        "frames": [
            {"handle": 4, "name": "Title", "background": "#010203", "flags": ["LEF_TIMEDMVTS"],
             "effect": {"effect": 1, "param": 64}, "password": "pw", "randomSeed": 9, "movementTimerBase": 60},
            {"width": 1000, "height": 200, "virtualRect": [0, 0, 2000, 200]}
        ],
        "extensions": [{"handle": 1, "file": "Hostbridge.mfx"}],
        "embeddedFiles": [{"name": "notes.txt", "text": "hello"}],
        "images": [{"handle": 1, "width": 2, "height": 1, "xSpot": 1, "color": "#FF0000"}],
        "imageHandleCount": 4,
        "fonts": [{"handle": 0, "face": "Verdana", "height": 20, "weight": 700, "italic": true}],
        "sounds": [{"handle": 0, "name": "Jump"}]
    })");
    EXPECT_EQ(d.header->borderColour, 0xA0B1C2u);
    EXPECT_EQ(d.frames[0].header->background, 0x010203u);
    EXPECT_EQ(d.frames[0].header->flags, 32768);
    // The virtual rectangle defaults to the frame's size.
    ASSERT_TRUE(d.frames[1].virtualRect.has_value());
    EXPECT_EQ(d.frames[1].virtualRect->right, 2000);
    // A colour in place of pixels fills the whole 2 x 1 picture and gets full alpha, hence
    // 0xFFFF0000 twice from #FF0000.
    EXPECT_EQ(d.images[0].pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000}));
    EXPECT_EQ(d.fonts[0].italic, 1);

    auto app = apptest::loadApp(d);
    EXPECT_TRUE(app->bUnicode);
    EXPECT_EQ(app->appName, u"Caf\u00e9");
    EXPECT_EQ(app->appDoc, u"d");
    EXPECT_EQ(app->gaFlags, CRunApp::GA_MIX | CRunApp::GA_STRETCH);
    // Given as the number 4, where the other two flag fields of the header use names: both forms
    // are accepted.
    EXPECT_EQ(app->gaNewFlags, CRunApp::GANF_RUNFRAME);
    EXPECT_EQ(app->gaOtherFlags, CRunApp::GAOF_WINDOWED);
    EXPECT_EQ(app->gaBorderColour, 0xA0B1C2);
    EXPECT_EQ(app->gaScoreInit, ~10);
    EXPECT_EQ(app->gaFrameRate, 30);
    EXPECT_EQ(app->gaNbFrames, 2);
    // The description lists two players. The other two keep control 5, the same default the empty
    // description gives.
    EXPECT_EQ(app->pcCtrlType, (std::array<int, 4>{5, 0, 5, 5}));
    EXPECT_EQ(app->pcCtrlKeys[3], 68);
    // The fifth key was given as 1 and arrives as 260, while the 68 before it arrives unchanged.
    EXPECT_EQ(app->pcCtrlKeys[4], 260);
    EXPECT_EQ(app->pcCtrlKeys[5], 0);
    EXPECT_EQ(app->pcCtrlKeys[8], 0);
    EXPECT_EQ(app->dwBuildType, 3);
    EXPECT_EQ(app->globalValuesInit, (std::vector<int32_t>{4, -7}));
    EXPECT_EQ(app->globalStringsInit, (std::vector<std::u16string>{u"one", u""}));
    EXPECT_EQ(app->OIList->getOIFromHandle(2)->oiName, u"Text");
    // Indexed by frame handle, holding the frame's index. The first frame asked for handle 4, the
    // second gave none and took its position, 1, and the handles in between that no frame uses
    // hold -1.
    EXPECT_EQ(app->frameHandleToIndex, (std::vector<int>{-1, 1, -1, -1, 0}));
    EXPECT_EQ(app->frameEffects[0], 1);
    EXPECT_EQ(app->framePasswords[0], std::optional<std::u16string>(u"pw"));
    EXPECT_EQ(app->extLoader->extensions[1]->name, u"Hostbridge");
    EXPECT_EQ(app->embeddedFiles[0]->length, 5u);
    // The stated imageHandleCount wins over the count the handles need, which is 1 + 1 = 2.
    EXPECT_EQ(app->imageBank->nHandlesReel, 4);
    EXPECT_NE(app->imageBank->offsetsToImage[1], 0u);
    EXPECT_EQ(app->fontBank->maxHandlesReel, 1);
    EXPECT_EQ(app->soundBank->nHandlesReel, 1);
}

// The source path is relative to the JSON file, which lies in a temporary folder of its own, so a
// lookup from the working directory would not find it. The process id in the folder's name keeps
// parallel runs apart.
TEST(JsonDescription, RelativePathsResolveAgainstTheJsonFolder) {
    const auto dir = std::filesystem::temp_directory_path() / ("qdm-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    {
        std::ofstream(dir / "data" / "level.bin", std::ios::binary) << "LEVEL";
        std::ofstream(dir / "game.json")
            << R"({"embeddedFiles": [{"name": "level.bin", "source": "data/level.bin"}]})";
    }
    const AppDesc d = writer::loadAppDescription(dir / "game.json");
    // The bytes are already in d, so the folder can go before the checks, and a failed ASSERT
    // leaves nothing behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(d.embeddedFiles.size(), 1u);
    EXPECT_EQ(d.embeddedFiles[0].data, (std::vector<uint8_t>{'L', 'E', 'V', 'E', 'L'}));
}

// Each text is well-formed JSON that the description rules refuse. The message has to contain the
// given part, which for nested fields is a path with array positions, such as
// frames[0].background.
TEST(JsonDescription, ErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* where;
    };
    const Case cases[] = {
        {R"({"nmae": "x"})", "unknown field \"nmae\""},
        {R"({"header": {"borderColour": "#12345"}})", "header.borderColour"},
        {R"({"header": {"borderColour": "red"}})", "#RRGGBB"},
        {R"({"header": {"flags": ["GA_NOPE"]}})", "header.flags"},
        {R"({"header": {"frameRate": "fast"}})", "header.frameRate"},
        {R"({"header": {"players": [{"keys": [1,2,3,4,5,6,7,8,9]}]}})", "header.players[0]"},
        {R"({"frames": [{"background": 5}]})", "frames[0].background"},
        {R"({"frames": [{"virtualRect": [0, 0, 1]}]})", "virtualRect"},
        {R"({"frames": [{"effect": {"effet": 1}}]})", "frames[0].effect"},
        {R"({"frames": {}})", "frames"},
        {R"({"extensions": [{"handle": 1}]})", "extensions[0]"},
        {R"({"embeddedFiles": [{"name": "a", "source": "no/such/file"}]})", "embeddedFiles[0]"},
        {R"({"images": [{"width": 0}]})", "images[0]"},
        {R"({"fonts": [{"italic": 1}]})", "fonts[0].italic"},
        {R"([])", "must be an object"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.json);
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << c.json << ": " << e.what();
        }
    }
}

TEST(JsonDescription, HandleCountsThatCannotBeWrittenNameTheHandle) {
    // Without a count the bank's 16-bit count is the greatest handle + 1.
    struct Case {
        const char* json;
        const char* refused; // null: written
    };
    // Handle 65535 would need a count of 65536, one more than 16 bits hold, while 65534 needs
    // 65535 and is written. With imageHandleCount given the count is not derived from the handles,
    // so even 2147483647 passes.
    const Case cases[] = {
        {R"({"images": [{"handle": 1}, {"handle": 2147483647}]})", "images[1].handle: 2147483647"},
        {R"({"sounds": [{"handle": 65535}]})", "sounds[0].handle: 65535"},
        {R"({"extensions": [{"handle": 70000, "file": "x.mfx"}]})", "extensions[0].handle: 70000"},
        {R"({"sounds": [{"handle": 65534}]})", nullptr},
        {R"({"images": [{"handle": 2147483647}], "imageHandleCount": 3})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AppDesc d = parse(c.json);
        if (!c.refused) {
            EXPECT_NO_THROW(writer::writeApplication(d));
            continue;
        }
        try {
            writer::writeApplication(d);
            ADD_FAILURE() << "written";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
        }
    }
}

// loadAppDescription reports both a missing file and broken JSON as DescriptionError, so a caller
// has one type to catch for either.
TEST(JsonDescription, UnreadableOrMalformedFileIsADescriptionError) {
    EXPECT_THROW(writer::loadAppDescription("/no/such/game.json"), DescriptionError);
    const auto file =
        std::filesystem::temp_directory_path() / ("qdm-bad-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(file) << "{ not json";
    EXPECT_THROW(writer::loadAppDescription(file), DescriptionError);
    std::filesystem::remove(file);
}

} // namespace
