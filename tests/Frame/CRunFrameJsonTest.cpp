// Frames written from a JSON game description load as described: layers
// with their effects, event lines with their conditions, actions,
// parameters and expression tokens, in both string modes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Application/AppFixture.h"
#include "Application/CRunFrame.h"
#include "Events/CEventGroup.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_STRING.h"
#include "Params/PARAM_TIME.h"
#include "writer/JsonDescription.h"

namespace {

// Parses a JSON game, loads its frame through CRunFrame and compares layers and event lines with
// the text, then checks the error paths of faulty event blocks. This text is not valid JSON as it
// stands: the bare word UNICODE has to be replaced by true or false before parsing, which lets one
// description serve both string modes. Everything read back in the first test comes from this
// text, so a change here needs a matching change in the expectations.
const char* kGame = R"({
  "unicode": UNICODE,
  "frames": [{
    "layers": [
      { "name": "Back", "options": ["FLOPT_VISIBLE", "FLOPT_WRAP_HORZ"], "xCoef": 0.5 },
      { "name": "Front", "effect": { "effect": 1, "param": 64 } }
    ],
    "events": {
      "maxObjects": 400,
      "players": 2,
      "qualifiers": [{ "oi": 32768, "type": 2 }],
      "lines": [
        {
          "flags": 1,
          "conditions": [{ "code": [-81, 32], "params": [{ "code": 2, "time": { "timer": 3000 } }] }],
          "actions": [{ "code": [2, -3], "params": [{ "code": 26, "short": 1 }] }]
        },
        {
          "conditions": [{ "code": -5373953, "flags2": 1 }],
          "actions": [
            { "code": [80, 32], "params": [{ "code": 40, "string": "héllo" }] },
            { "code": [81, 32], "params": [{ "code": 22, "expression": { "comparison": 2, "tokens": [
              { "code": 65535, "data": [5, 0, 0, 0] }, { "code": 0 } ] } }] }
          ]
        }
      ]
    }
  }]
})";

// Gives null both for an index past the parameters and for a parameter of another class, so
// callers need a single ASSERT_NE before using the result.
template <class T> const T* paramAs(const CEvent& e, size_t i) {
    return i < e.evtParams.size() ? dynamic_cast<const T*>(e.evtParams[i].get()) : nullptr;
}

TEST(CRunFrameJson, LayersAndEventLinesFromTheDescription) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        std::string text = kGame;
        // The search is case-sensitive and passes over the lower-case key. The 7 is the length of
        // the word replaced.
        text.replace(text.find("UNICODE"), 7, unicode ? "true" : "false");
        auto app = apptest::loadApp(writer::parseAppDescription(nlohmann::json::parse(text), "."));
        CRunFrame frame(app.app.get());
        frame.loadFullFrame(0);

        ASSERT_EQ(frame.layers.size(), 2u);
        EXPECT_EQ(frame.layers[0]->pName, u"Back");
        EXPECT_EQ(frame.layers[0]->dwOptions, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_WRAP_HORZ);
        EXPECT_DOUBLE_EQ(frame.layers[0]->xCoef, 0.5);
        // The second layer gives neither a coefficient nor options, so these two values are the
        // parser's defaults.
        EXPECT_DOUBLE_EQ(frame.layers[1]->xCoef, 1.0);
        EXPECT_EQ(frame.layers[1]->dwOptions, CLayer::FLOPT_VISIBLE);
        EXPECT_EQ(frame.layers[0]->effect, 0);
        EXPECT_EQ(frame.layers[1]->effect, 1);
        EXPECT_EQ(frame.layers[1]->effectParam, 64);

        const CEventProgram& program = *frame.evtProg;
        EXPECT_EQ(frame.maxObjects, 400);
        EXPECT_EQ(program.nPlayers, 2);
        ASSERT_EQ(program.qualifiers.size(), 1u);
        ASSERT_EQ(program.events.size(), 2u);

        const CEventGroup& first = *program.events[0];
        EXPECT_EQ(first.evgFlags, 1);
        ASSERT_EQ(first.evgNCond, 1);
        // Conditions and actions share one list, conditions first: one of each makes two, and
        // evgNCond tells where the actions begin.
        ASSERT_EQ(first.evgEvents.size(), 2u);
        // A code pair is packed as high and low 16 bits. -81 is 0xFFAF and 32 is 0x0020, which
        // gives 0xFFAF0020.
        EXPECT_EQ(first.evgEvents[0]->evtCode, static_cast<int>(0xFFAF0020u));
        const auto* time = paramAs<PARAM_TIME>(*first.evgEvents[0], 0);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->timer, 3000);
        // The low half is masked to 16 bits, so -3 becomes 0xFFFD and does not spill its sign into
        // the 2 above it.
        EXPECT_EQ(first.evgEvents[1]->evtCode, (2 << 16) | 0xFFFD);
        const auto* handle = paramAs<PARAM_SHORT>(*first.evgEvents[1], 0);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->value, 1);

        const CEventGroup& second = *program.events[1];
        ASSERT_EQ(second.evgEvents.size(), 3u);
        // A code may also be given as one number. This one equals the pair -83, -1, since -83 *
        // 65536 + 65535 = -5373953.
        EXPECT_EQ(second.evgEvents[0]->evtCode, -5373953);
        EXPECT_EQ(second.evgEvents[0]->evtFlags2, 1);
        const auto* string = paramAs<PARAM_STRING>(*second.evgEvents[1], 0);
        ASSERT_NE(string, nullptr);
        // The accented letter is outside ASCII, so it shows that the text survives in both string
        // modes.
        EXPECT_EQ(string->string, u"héllo");
        const auto* expression = paramAs<PARAM_EXPRESSION>(*second.evgEvents[2], 0);
        ASSERT_NE(expression, nullptr);
        EXPECT_EQ(expression->comparaison, 2);
        ASSERT_EQ(expression->tokens.size(), 2u);
        // The token code is read back as non-negative; as a signed 16-bit value it would be -1.
        EXPECT_EQ(expression->tokens[0]->code, 65535);
        EXPECT_EQ(expression->tokens[1]->code, 0);
    }
}

TEST(CRunFrameJson, DescriptionErrorsNameTheField) {
    // In order: a condition without a code, a code of three numbers, a parameter with no value,
    // one with two values, a raw byte above 255, and an unknown key. The expected path goes as
    // deep as the faulty element: a bad value is named itself, a missing or surplus key names the
    // object around it.
    struct Case {
        const char* events;
        const char* where;
    } cases[] = {
        {R"({ "lines": [{ "conditions": [{ "params": [] }] }] })", "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "actions": [{ "code": [1, 2, 3] }] }] })",
         "frames[0].events.lines[0].actions[0].code"},
        {R"({ "lines": [{ "actions": [{ "code": 1, "params": [{ "code": 3 }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0]"},
        {R"({ "lines": [{ "actions": [{ "code": 1, "params": [{ "code": 3, "short": 1, "int": 2 }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0]"},
        {R"({ "lines": [{ "actions": [{ "code": 1, "params": [{ "code": 55, "raw": [256] }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0].raw"},
        {R"({ "line": [] })", "frames[0].events"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        // The closing brackets end the frame, the frame list and the whole description, so each
        // case needs to spell out only its events.
        const std::string text = std::string(R"({ "frames": [{ "events": )") + c.events + "}]}";
        try {
            writer::parseAppDescription(nlohmann::json::parse(text), ".");
            ADD_FAILURE() << "no error";
        } catch (const writer::DescriptionError& e) {
            // Only the start of the message is fixed; the wording after the path may change.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

} // namespace
