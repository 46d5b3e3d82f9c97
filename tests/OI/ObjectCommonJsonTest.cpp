// Object definitions written from a JSON game description load as
// described, in both string modes; mistakes name their field.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "../Application/AppFixture.h"
#include "Animations/CAnimHeader.h"
#include "Application/CRunFrame.h"
#include "Movements/CMoveDefList.h"
#include "OI/CDefStrings.h"
#include "OI/CDefValues.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "writer/JsonDescription.h"

namespace {

// The bare word UNICODE is not a JSON value, so game() has to fill it in before the text is
// parsed. Animation ids are given once by name and once by number. Handle 3 has an empty record to
// show the defaults, and the frame places both handles because a record is read only for a
// definition that a frame places.
const char* kGame = R"({
  "unicode": UNICODE,
  "objects": [
    { "handle": 2, "type": 2, "name": "Ball", "inkEffect": 1, "inkEffectParam": 32,
      "common": {
        "options": ["OEFLAG_SPRITES", "OEFLAG_ANIMATIONS", "OEFLAG_NEVERKILL"],
        "options2": ["OCFLAGS2_VISIBLEATSTART", "OCFLAGS2_COLBOX"],
        "qualifiers": [1, 4],
        "identifier": "SPRI",
        "backColour": "#102030",
        "values": [4, -9],
        "strings": ["naïve", ""],
        "animations": [
          { "id": "ANIMID_WALK", "directions": [{ "dir": 8, "frames": [0, 1], "minSpeed": 30, "maxSpeed": 90 }] },
          { "id": 4, "directions": [{ "frames": [1], "repeat": 2, "repeatFrame": 1 }] }
        ],
        "movements": [{ "type": "MVTYPE_PLATFORM", "control": 1, "moveAtStart": false, "dirAtStart": 5 }],
        "fadeIn": 120
      } },
    { "handle": 3, "type": 2, "common": {} }
  ],
  "frames": [{ "levelObjects": [{ "oiHandle": 2 }, { "oiHandle": 3 }] }]
})";

// The search is case-sensitive, so it passes over the lower-case key and finds the placeholder,
// whose length is the 7 replaced here.
std::string game(bool unicode) {
    std::string text = kGame;
    text.replace(text.find("UNICODE"), 7, unicode ? "true" : "false");
    return text;
}

TEST(ObjectCommonJson, DescribedRecordsLoad) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        auto app = apptest::loadApp(writer::parseAppDescription(nlohmann::json::parse(game(unicode)), "."));
        CRunFrame frame(app.app.get());
        frame.loadFullFrame(0);
        const COI* oi = app->OIList->getOIFromHandle(2);
        ASSERT_NE(oi, nullptr);
        EXPECT_EQ(oi->oiName, u"Ball");
        EXPECT_EQ(oi->oiInkEffectParam, 32);
        // The cast gives null both when no record was read and when it is of another class, so the
        // assertion has to come before any field is used.
        const auto* c = dynamic_cast<const CObjectCommon*>(oi->oiOC.get());
        ASSERT_NE(c, nullptr);
        // The three option names are combined by OR into one word, 8736.
        EXPECT_EQ(c->ocOEFlags, 512 | 32 | 8192);
        EXPECT_EQ(c->ocFlags2, 8 | 4);
        EXPECT_EQ(c->ocQualifiers[1], 4);
        // Only two qualifiers are described; -1 marks a slot that holds none.
        EXPECT_EQ(c->ocQualifiers[2], -1);
        // The first letter goes into the lowest byte, so "SPRI" becomes 0x49525053.
        EXPECT_EQ(c->ocIdentifier, 'S' | ('P' << 8) | ('R' << 16) | ('I' << 24));
        EXPECT_EQ(c->ocBackColor, 0x102030);
        EXPECT_EQ(c->ocValues->values, (std::vector<int32_t>{4, -9}));
        // The first string has a letter outside ASCII, which has to survive both string widths;
        // the empty one must keep its place in the list.
        EXPECT_EQ(c->ocStrings->strings, (std::vector<std::u16string>{u"naïve", u""}));
        EXPECT_EQ(c->ocFadeInLength, 120);
        EXPECT_EQ(c->ocFadeOutLength, 0);
        const CAnimHeader& a = *c->ocAnimations;
        // The table is sized by the highest id, not by the number of animations: ids 1 and 4 give
        // 5 slots.
        EXPECT_EQ(a.ahAnimMax, 5);
        EXPECT_EQ(a.ahAnims[1]->anDirs[8]->adFrames, (std::vector<int>{0, 1}));
        EXPECT_EQ(a.ahAnims[1]->anDirs[8]->adMaxSpeed, 90);
        // This direction was described without a "dir" and lands in slot 0.
        EXPECT_EQ(a.ahAnims[4]->anDirs[0]->adRepeat, 2);
        EXPECT_EQ(a.ahAnims[4]->anDirs[0]->adRepeatFrame, 1);
        const CMoveDef& m = *c->ocMovements->moveList.at(0);
        EXPECT_EQ(m.mvType, 9);
        EXPECT_EQ(m.mvControl, 1);
        EXPECT_EQ(m.mvMoveAtStart, 0);
        EXPECT_EQ(m.mvDirAtStart, 5);

        // An empty record takes the defaults of an active object.
        const auto* plain = dynamic_cast<const CObjectCommon*>(app->OIList->getOIFromHandle(3)->oiOC.get());
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->ocOEFlags, 16 | 32 | 256 | 512);
        EXPECT_EQ(plain->ocFlags2, 8);
        // A block left out of the description leaves a null pointer, not an empty object.
        EXPECT_FALSE(plain->ocAnimations);
        EXPECT_FALSE(plain->ocValues);
    }
}

TEST(ObjectCommonJson, MistakesNameTheirField) {
    // Each case is the text of one "common" value and the path its error must begin with. An
    // unknown key is reported at the object holding it. The numeric cases lie just past a limit:
    // direction 32, byte 256 and a ninth qualifier for eight slots.
    struct Case {
        const char* common;
        const char* field;
    } cases[] = {
        {R"({ "option": 1 })", "objects[0].common"},
        {R"({ "options": ["OEFLAG_NOPE"] })", "objects[0].common.options"},
        {R"({ "identifier": "TOOLONG" })", "objects[0].common"},
        {R"({ "animations": [{ "directions": [{ "dir": 32 }] }] })",
         "objects[0].common.animations[0].directions[0]"},
        {R"({ "animations": [{ "id": "ANIMID_DANCE" }] })", "objects[0].common.animations[0]"},
        {R"({ "movements": [{ "data": [256] }] })", "objects[0].common.movements[0]"},
        {R"({ "qualifiers": [1, 2, 3, 4, 5, 6, 7, 8, 9] })", "objects[0].common"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common);
        const std::string text = std::string(R"({ "objects": [{ "common": )") + c.common + "}] }";
        try {
            writer::parseAppDescription(nlohmann::json::parse(text), ".");
            ADD_FAILURE() << "accepted";
        } catch (const writer::DescriptionError& e) {
            // rfind with position 0 tests only whether the message starts with the path, so a
            // longer path or any wording after it also passes.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
    // A definition may have a common record or a backdrop, not both; only the kind of error is
    // checked here.
    EXPECT_THROW(writer::parseAppDescription(
                     nlohmann::json::parse(R"({ "objects": [{ "common": {}, "backdrop": {} }] })"), "."),
                 writer::DescriptionError);
}

} // namespace
