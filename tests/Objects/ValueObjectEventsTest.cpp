// Event lines on counters and texts, played: the counter actions clamp to
// the bounds and turn the counter real, the counter comparison selects by
// value, a text takes its colour, and a text made with the frame survives
// its destruction hidden.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Objects/CCounter.h"
#include "Objects/CText.h"
#include "Objects/ValueObjectsFixture.h"
#include "writer/EventWriter.h"
#include "writer/JsonDescription.h"

using namespace objtest;

namespace {

// Counter (handle 0, 3 within 0 to 10) at slot 0, text (handle 1) at
// slot 1, with the given lines.
writer::AppDesc counterAndText(const char* lines) {
    auto d = game();
    writer::TextBlockDesc block;
    block.width = 80;
    block.height = 20;
    block.paragraphs = {{-1, 0, 0x00FF00, u"Text"}};
    d.objects = {valueObject(0, 7, display(5, 60, 20), writer::CounterValueDesc{3, 0, 10}), textObject(1, block)};
    d.frames[0].levelObjects = {placed(0, 0, 100, 100), placed(1, 1, 300, 100)};
    const auto events = writer::parseEventBlock(nlohmann::json::parse(std::string(R"({ "lines": )") + lines + "}"),
                                                "events", false);
    d.frames[0].eventBlock = writer::writeEventBlock(events, false);
    return d;
}

TEST(ValueObjectEvents, CountersClampAndCompare) {
    Played p(counterAndText(R"([
      { "conditions": [{ "name": "CND_START" }, { "name": "CND_ONCE" }],
        "actions": [{ "name": "ACT_CADDVALUE", "oi": 0, "params": [{ "value": 7 }] },
                    { "name": "ACT_CADDVALUE", "oi": 0, "params": [{ "value": 5 }] }] },
      { "conditions": [{ "name": "CND_CCOUNTER", "oi": 0, "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "value": { "comparison": "=", "value": 10 } }] }],
        "actions": [{ "name": "ACT_CSETVALUE", "oi": 0, "params": [{ "value": 2.5 }] }] },
      { "conditions": [{ "name": "CND_CCOUNTER", "oi": 0, "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "value": { "comparison": "<", "value": 3 } }] }],
        "actions": [{ "name": "ACT_CSUBVALUE", "oi": 0, "params": [{ "value": 1 }] }] } ])"));
    auto& counter = *dynamic_cast<CCounter*>(p.object(0));
    // 3 + 7 = 10, + 5 stays 10; equal to 10, it is set to the real 2.5,
    // below 3, it loses 1, all in the first loop.
    EXPECT_EQ(counter.cpt_GetValue().getType(), CValue::TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(counter.cpt_GetValue().getDouble(), 1.5);
    p.g.tick();
    EXPECT_DOUBLE_EQ(counter.cpt_GetValue().getDouble(), 0.5);
    p.g.tick();
    EXPECT_DOUBLE_EQ(counter.cpt_GetValue().getDouble(), 0.0);
}

TEST(ValueObjectEvents, TextColourAndAFirstTextSurvivingDestruction) {
    Played p(counterAndText(R"([
      { "conditions": [{ "name": "CND_START" }, { "name": "CND_ONCE" }],
        "actions": [{ "name": "ACT_EXTSETTEXTCOLOR", "kind": 3, "oi": 1, "params": [{ "colourExpression": 255 }] },
                    { "name": "ACT_EXTDESTROY", "kind": 3, "oi": 1 }] },
      { "conditions": [{ "name": "CND_TIMERSUP", "params": [{ "time": 30 }] }, { "name": "CND_ONCE" }],
        "actions": [{ "name": "ACT_EXTSHOW", "kind": 3, "oi": 1 }] } ])"));
    auto* text = dynamic_cast<CText*>(p.object(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontColor(), 0xFF0000);
    EXPECT_EQ(text->hoFlags & CObject::HOF_DESTROYED, 0);
    EXPECT_NE(text->hoFlags & CObject::HOF_NOCOLLISION, 0);
    ASSERT_TRUE(text->ros);
    EXPECT_EQ(text->ros->rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
    p.g.tick(3);
    EXPECT_EQ(p.run().rhObjectList[1], text);
    EXPECT_NE(text->ros->rsFlags & CRSpr::RSFLAG_VISIBLE, 0);
}

} // namespace
