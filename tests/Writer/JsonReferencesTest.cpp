// References in a JSON description: names beside numbers (the same bytes
// either way), the checks qdm-build makes, and the counter's open bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/AppWriter.h"
#include "writer/JsonDescription.h"
#include "writer/JsonReferences.h"

using nlohmann::json;
using writer::DescriptionError;

namespace {

// A small game by numbers: two pictures, a gem and a counter, two frames,
// sounds, a click line and a go-to-frame.
const char* kByNumbers = R"({
  "objects": [
    { "handle": 3, "type": 2, "name": "Gem",
      "common": { "animations": [{ "directions": [{ "frames": [7, 8] }] }] } },
    { "handle": 4, "type": 7, "name": "Score",
      "common": { "counter": { "initial": 5 }, "display": { "type": "CTA_TEXT", "width": 80, "height": 20 } } },
    { "handle": 5, "name": "Floor", "quickBackdrop": { "width": 64, "height": 8, "fill": "motif", "image": 8 } }
  ],
  "images": [{ "handle": 7, "name": "red", "width": 4, "height": 4 }, { "handle": 8, "name": "blue", "width": 4, "height": 4 }],
  "sounds": [{ "handle": 0, "name": "Coin" }, { "handle": 1, "name": "Hit" }],
  "frames": [
    { "name": "Title",
      "levelObjects": [{ "oiHandle": 3, "x": 10, "y": 10 }, { "oiHandle": 4, "x": 90, "y": 30 }, { "oiHandle": 5 }],
      "events": { "lines": [
        { "conditions": [{ "name": "CND_MCLICKONOBJECT", "params": [{ "click": 0 }, { "object": { "oi": 3, "type": 2 } }] }],
          "actions": [{ "name": "ACT_EXTSETPOS", "kind": 2, "oi": 3,
                        "params": [{ "position": { "parent": 3, "parentType": 2, "y": -4 } }] },
                      { "name": "ACT_CADDVALUE", "oi": 4, "params": [{ "value": 10 }] },
                      { "name": "ACT_PLAYSAMPLE", "params": [{ "sound": 1 }] },
                      { "name": "ACT_GOLEVEL", "params": [{ "frame": 2 }] }] },
        { "conditions": [{ "name": "CND_EXTCMPVARINT", "kind": 2, "oi": 3, "flags": ["EVFLAGS_ALWAYS"],
                           "params": [{ "alterable": 0 }, { "value": [{ "name": "EXP_EXTVAR", "kind": 2, "oi": 3, "number": 1 }] }] }] }
      ] } },
    { "name": "Level 1" }
  ]
})";

// The same game by names.
const char* kByNames = R"({
  "objects": [
    { "handle": 3, "type": 2, "name": "Gem",
      "common": { "animations": [{ "directions": [{ "frames": ["red", "blue"] }] }] } },
    { "handle": 4, "type": 7, "name": "Score",
      "common": { "counter": { "initial": 5 }, "display": { "type": "CTA_TEXT", "width": 80, "height": 20 } } },
    { "handle": 5, "name": "Floor", "quickBackdrop": { "width": 64, "height": 8, "fill": "motif", "image": "blue" } }
  ],
  "images": [{ "handle": 7, "name": "red", "width": 4, "height": 4 }, { "handle": 8, "name": "blue", "width": 4, "height": 4 }],
  "sounds": [{ "handle": 0, "name": "Coin" }, { "handle": 1, "name": "Hit" }],
  "frames": [
    { "name": "Title",
      "levelObjects": [{ "oiHandle": "Gem", "x": 10, "y": 10 }, { "oiHandle": "Score", "x": 90, "y": 30 }, { "oiHandle": "Floor" }],
      "events": { "lines": [
        { "conditions": [{ "name": "CND_MCLICKONOBJECT", "params": [{ "click": 0 }, { "object": { "oi": "Gem" } }] }],
          "actions": [{ "name": "ACT_EXTSETPOS", "oi": "Gem", "params": [{ "position": { "parent": "Gem", "y": -4 } }] },
                      { "name": "ACT_CADDVALUE", "oi": "Score", "params": [{ "value": 10 }] },
                      { "name": "ACT_PLAYSAMPLE", "params": [{ "sound": "Hit" }] },
                      { "name": "ACT_GOLEVEL", "params": [{ "frame": "Level 1" }] }] },
        { "conditions": [{ "name": "CND_EXTCMPVARINT", "oi": "Gem", "flags": ["EVFLAGS_ALWAYS"],
                           "params": [{ "alterable": 0 }, { "value": [{ "name": "EXP_EXTVAR", "oi": "Gem", "number": 1 }] }] }] }
      ] } },
    { "name": "Level 1" }
  ]
})";

// The message of the DescriptionError that f throws; "" when it throws none.
template <class F> std::string errorOf(F f) {
    // Catches only DescriptionError, so an exception of another type passes through and fails the
    // calling test instead of being compared as a message.
    try {
        f();
    } catch (const DescriptionError& e) {
        return e.what();
    }
    return "";
}

// Carries parsed JSON through to the finished file bytes in memory, so a test can compare whole
// files. Both fixtures go in as they stand, so names must be resolved on this path too.
std::vector<uint8_t> build(const json& j) {
    return writer::writeApplication(writer::parseAppDescription(j, "."));
}

// The named form also leaves out the "kind", "type" and "parentType" values that stand beside the
// references in the numbered form. Equal bytes therefore prove that these are filled in from the
// named object as well. Among the pairs compared, "blue" must become picture 8, "Hit" sound 1 and
// "Level 1" frame 2, since frames count from 1.
TEST(JsonReferences, ByNamesBuildsTheBytesOfByNumbers) {
    const json numbers = json::parse(kByNumbers);
    EXPECT_EQ(build(json::parse(kByNames)), build(numbers));
    // The numbered fixture must give no warning. The tests below change one part of it at a time
    // and rely on this clean start.
    EXPECT_TRUE(writer::checkReferences(numbers).empty());
}

// A mistake that used to build silently; the error names the field.
TEST(JsonReferences, EachWrongReferenceNamesItsField) {
    struct Case {
        const char* name;
        const char* pointer; // JSON pointer of the value to change
        // Held as json so that it can be assigned straight into the description, whatever kind of
        // value a case needs.
        json value;
        // The whole message, compared for equality, so a change of wording in the checks has to be
        // repeated here.
        const char* error;
    };
    // Each case breaks one reference in the numbered fixture. Indices in the paths count from 0,
    // but frame numbers count from 1: with two frames, frame 3 is the first one past the end. The
    // case with an action of another kind points ACT_CADDVALUE at object 3, which exists, so only
    // the comparison of object types can reject it.
    const Case cases[] = {
        {"a level object of no object", "/frames/0/levelObjects/1/oiHandle", 9,
         "frames[0].levelObjects[1].oiHandle: no object has the number 9"},
        {"an animation of a missing picture", "/objects/0/common/animations/0/directions/0/frames/1", 99,
         "objects[0].common.animations[0].directions[0].frames[1]: no picture has the number 99"},
        {"a motif of a missing picture", "/objects/2/quickBackdrop/image", 6,
         "objects[2].quickBackdrop.image: no picture has the number 6"},
        {"a sound not in the list", "/frames/0/events/lines/0/actions/2/params/0/sound", 5,
         "frames[0].events.lines[0].actions[2].params[0].sound: no sound has the number 5"},
        {"a frame past the last", "/frames/0/events/lines/0/actions/3/params/0/frame", 3,
         "frames[0].events.lines[0].actions[3].params[0].frame: there is no frame 3; frames are numbered 1 "
         "to 2"},
        {"an action on no object", "/frames/0/events/lines/0/actions/1/oi", 23,
         "frames[0].events.lines[0].actions[1].oi: no object has the number 23"},
        {"an action of one kind on an object of another", "/frames/0/events/lines/0/actions/1/oi", 3,
         "frames[0].events.lines[0].actions[1].oi: object 3 (\"Gem\") is an active object, but the record is "
         "about a counter"},
        {"a click on no object", "/frames/0/events/lines/0/conditions/0/params/1/object/oi", 2,
         "frames[0].events.lines[0].conditions[0].params[1].object.oi: no object has the number 2"},
        {"a position relative to no object", "/frames/0/events/lines/0/actions/0/params/0/position/parent", 8,
         "frames[0].events.lines[0].actions[0].params[0].position.parent: no object has the number 8"},
        {"a token of no object", "/frames/0/events/lines/1/conditions/0/params/1/value/0/oi", 6,
         "frames[0].events.lines[1].conditions[0].params[1].value[0].oi: no object has the number 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed afresh for each case, so that the mistake of one case can't raise the error
        // expected of the next.
        json j = json::parse(kByNumbers);
        // On a json that isn't const, this operator creates a missing object key instead of
        // failing. A pointer must therefore match the fixture exactly, or the case adds a new
        // field and leaves the intended one as it was.
        j[json::json_pointer(c.pointer)] = c.value;
        // Runs the checks on the JSON itself, with no application built. If nothing is thrown,
        // errorOf gives an empty string, which matches none of the expected messages.
        EXPECT_EQ(errorOf([&] { writer::checkReferences(j); }), c.error);
    }
}

// Being in the list is not enough for a sound: its number must also be below 13.
TEST(JsonReferences, ASoundBeyondTheThirteenEmbeddedOnesIsAnError) {
    json j = json::parse(kByNumbers);
    // The old list is replaced, not extended, so the loop can number the sounds 0 to 13 without
    // repeating the handles of Coin and Hit.
    j["sounds"] = json::array();
    for (int i = 0; i < 14; ++i)
        j["sounds"].push_back({{"handle", i}});
    // Sound 13 is in the list as its fourteenth entry, so the error comes from the limit and not
    // from a missing handle.
    j[json::json_pointer("/frames/0/events/lines/0/actions/2/params/0/sound")] = 13;
    EXPECT_THROW(writer::checkReferences(j), DescriptionError);
    // The list still has 14 entries here, which shows that a long list is accepted as long as the
    // sound played is one of the first 13.
    j[json::json_pointer("/frames/0/events/lines/0/actions/2/params/0/sound")] = 12;
    EXPECT_NO_THROW(writer::checkReferences(j));
}

// The first three cases are near misses: two letters swapped, a different case and a missing
// space. "Spaceship" is close to neither "red" nor "blue", so its message must end without a
// suggestion.
TEST(JsonReferences, UnknownNamesSuggestTheNearestKnownOne) {
    struct Case {
        const char* pointer;
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"/frames/0/levelObjects/0/oiHandle", "Gme",
         "frames[0].levelObjects[0].oiHandle: no object is named \"Gme\"; did you mean \"Gem\"?"},
        {"/frames/0/events/lines/0/actions/2/params/0/sound", "hit",
         "frames[0].events.lines[0].actions[2].params[0].sound: no sound is named \"hit\"; did you mean "
         "\"Hit\"?"},
        {"/frames/0/events/lines/0/actions/3/params/0/frame", "Level1",
         "frames[0].events.lines[0].actions[3].params[0].frame: no frame is named \"Level1\"; did you mean "
         "\"Level 1\"?"},
        {"/objects/0/common/animations/0/directions/0/frames/0", "Spaceship",
         "objects[0].common.animations[0].directions[0].frames[0]: no picture is named \"Spaceship\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = json::parse(kByNames);
        // Starts from the named fixture, where the other references are valid names, so the one
        // replaced here is the only name that can't be found.
        j[json::json_pointer(c.pointer)] = c.name;
        EXPECT_EQ(errorOf([&] { writer::resolveNames(j); }), c.error);
    }
    // With Score renamed, handles 3 and 4 both carry the name Gem, so "Gem" no longer picks out a
    // single object. Only the type of the exception is checked, not its message.
    json twice = json::parse(kByNames);
    twice["objects"][1]["name"] = "Gem";
    EXPECT_THROW(writer::resolveNames(twice), DescriptionError);
}

// A line of this kind is legal but useless, so it comes back as a warning in the returned list and
// does not throw.
TEST(JsonReferences, ALineThatWaitsForNoEventWithoutTheAlwaysFlagIsReported) {
    json j = json::parse(kByNumbers);
    // A reference into j, so the edits made through it below change the description that is
    // checked.
    json& line = j["frames"][0]["events"]["lines"][1];
    line["conditions"][0].erase("flags");
    const auto warnings = writer::checkReferences(j);
    // ASSERT stops the test here if the list is empty, because the next statement reads its first
    // entry.
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can only match at the start, so a result of 0 means that the warning
    // begins with this text. Whatever follows it may change freely.
    EXPECT_EQ(warnings[0].rfind("frames[0].events.lines[1]: this line never runs: its first condition, "
                                "CND_EXTCMPVARINT, waits for no event",
                                0),
              0u);
    // A click or a timer is an event of its own.
    EXPECT_TRUE(writer::checkReferences(json::parse(kByNumbers)).empty());
    // Flags may be given as a number as well as a list of names. The value 32 must silence the
    // warning just as EVFLAGS_ALWAYS does in the fixture.
    line["conditions"][0]["flags"] = 32;
    EXPECT_TRUE(writer::checkReferences(j).empty());
}

// A counter given only its start value counts from 0 up without an upper
// bound, as one without the block: the same bytes as bounds 0 and the top
// of the 32-bit range.
TEST(JsonReferences, ACounterWithoutBoundsCountsFromZeroUp) {
    json open = json::parse(kByNumbers);
    json bounded = open;
    // Replaces the counter block of Score, the object at index 1, and keeps its start value of 5,
    // so the bounds are the only difference between the two descriptions.
    bounded["objects"][1]["common"]["counter"] = {{"initial", 5}, {"minimum", 0}, {"maximum", INT32_MAX}};
    EXPECT_EQ(build(open), build(bounded));
    // A maximum of 0 that is written out is a real bound and must not be treated like an absent
    // one, so the bytes have to differ.
    bounded["objects"][1]["common"]["counter"]["maximum"] = 0;
    EXPECT_NE(build(open), build(bounded));
}

} // namespace
