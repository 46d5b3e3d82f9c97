// Event lines written by name from a JSON description load as the records
// their names stand for; errors name the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "../Application/AppFixture.h"
#include "Actions/ACT_ADDVARGDBL.h"
#include "Actions/ACT_GOLEVEL.h"
#include "Actions/ACT_SETFRAMEEFFECT.h"
#include "Application/CRunFrame.h"
#include "Conditions/CND_COMPAREGINT.h"
#include "Conditions/CND_EVERY2.h"
#include "Conditions/CND_EXTSHOWN.h"
#include "Conditions/CND_MONOBJECT.h"
#include "Conditions/CND_START.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_EXTVAR.h"
#include "Expressions/EXP_LONG.h"
#include "Expressions/EXP_STRING.h"
#include "Expressions/EXP_VARGLONAMED.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_GROUP.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_STRING.h"
#include "Params/PARAM_TIME.h"
#include "writer/EventWriter.h"
#include "writer/JsonDescription.h"

namespace {

// Turns JSON event lines into loaded frame programs and checks each resulting condition, action
// and parameter, then checks the writer's own description, its error paths and its condition
// counts. Text goes through appOf, which wraps it in a one-frame application and loads it, and
// then through loadFrame, which builds frame 0 so that evtProg can be read. The frame is handed a
// plain pointer into the app, so callers declare the app first and it is destroyed last. Tests of
// the description alone call the writer's parser directly and build no frame.
std::unique_ptr<CRunFrame> loadFrame(apptest::LoadedApp& app) {
    auto frame = std::make_unique<CRunFrame>(app.app.get());
    frame->loadFullFrame(0);
    return frame;
}

// The events argument is pasted in unquoted as the value of the frame's "events" key, so it must
// be a complete JSON value. Malformed text makes json::parse throw, which fails the calling test.
apptest::LoadedApp appOf(const std::string& events, bool unicode = false) {
    const std::string text = std::string(R"({ "unicode": )") + (unicode ? "true" : "false") +
                             R"(, "frames": [{ "events": )" + events + "}]}";
    return apptest::loadApp(writer::parseAppDescription(nlohmann::json::parse(text), "."));
}

// Fetches parameter i as a T. A bad index is first recorded by EXPECT_LT and then ends the test,
// because at() throws. A parameter of another class is only recorded: the caller gets a static T
// shared by later failures for that T, so its next checks read a real object instead of a null
// pointer. T must therefore be default-constructible.
template <class T> T& as(CEvent& e, size_t i) {
    EXPECT_LT(i, e.evtParams.size());
    T* t = dynamic_cast<T*>(e.evtParams.at(i).get());
    EXPECT_NE(t, nullptr) << "parameter " << i;
    static T none;
    return t ? *t : none;
}

TEST(EventJson, LinesByName) {
    const char* events = R"({ "lines": [
      { "flags": ["EVGFLAGS_BREAKPOINT"],
        "conditions": [{ "name": "CND_START" },
                       { "name": "CND_COMPAREGINT_GE", "flags": ["EVFLAGS_ALWAYS"], "flags2": ["EVFLAG2_NOT"],
                         "params": [{ "global": 3 }, { "value": 180 }] }],
        "actions": [{ "name": "ACT_ADDVARGDBL", "params": [{ "global": 1 }, { "value": 0.5 }] },
                    { "name": "ACT_GOLEVEL", "params": [{ "frame": 2 }] },
                    { "name": "ACT_GOLEVEL", "params": [{ "frameHandle": 7 }] }] },
      { "conditions": [{ "name": "CND_EVERY2", "params": [{ "time": 250 }] },
                       { "name": "CND_GROUP", "params": [{ "group": { "id": 4, "flags": ["GRPFLAGS_INACTIVE"] } }] },
                       { "name": "CND_EXTCMPVARINT", "kind": "OBJ_SPR", "oi": 12,
                         "params": [{ "alterable": 2 }, { "value": { "comparison": ">=", "tokens": [
                           { "name": "EXP_EXTVAR", "kind": 2, "oi": 12, "number": 1 },
                           { "name": "EXP_VARGLONAMED", "number": 9 } ] } }] },
                       { "name": "CND_MONOBJECT", "params": [{ "object": { "oi": 12, "type": "OBJ_SPR" } }] },
                       { "name": "CND_EXTSHOWN", "kind": 3, "qualifier": 5 }],
        "actions": [{ "name": "ACT_SETFRAMEEFFECT", "params": [{ "effect": "Add" }] },
                    { "code": [0, -1] }] }
    ] })";
    // The same text is loaded with both settings of the unicode switch and must give identical
    // records, strings included. A failed ASSERT returns from the whole test, so a failure in the
    // first pass also skips the second.
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        auto app = appOf(events, unicode);
        auto frame = loadFrame(app);
        const CEventProgram& p = *frame->evtProg;
        ASSERT_EQ(p.events.size(), 2u);
        // The counts the lines need: OBJ_TIMER -8, OBJ_SYSTEM -32, OBJ_GAME -1.
        EXPECT_EQ(p.nConditions[3], 8);
        // Each entry is the largest condition number used for a type, not how many conditions were
        // used, and the index is the type plus 7. CND_GROUP is only -10 on type -1, so the 32 in
        // entry -1 + 7 = 6 comes from another system condition.
        EXPECT_EQ(p.nConditions[6], 32);
        EXPECT_EQ(p.nConditions[4], 1);

        CEventGroup& first = *p.events[0];
        EXPECT_EQ(first.evgFlags, CEventGroup::EVGFLAGS_BREAKPOINT);
        // Conditions come first and actions follow in one array: 2 + 3 = 5, so index 2 is the
        // first action.
        ASSERT_EQ(first.evgEvents.size(), 5u);
        EXPECT_EQ(typeid(*first.evgEvents[0]), typeid(CND_START));
        auto& ge = dynamic_cast<CND_COMPAREGINT_GE&>(*first.evgEvents[1]);
        // The constant operands are read from the object's own fields here, not from evtParams.
        EXPECT_EQ(ge.num, 3);
        EXPECT_EQ(ge.value, 180);
        EXPECT_EQ(ge.evtFlags, CEvent::EVFLAGS_ALWAYS);
        EXPECT_EQ(ge.evtFlags2, CEvent::EVFLAG2_NOT);
        auto& add = dynamic_cast<ACT_ADDVARGDBL&>(*first.evgEvents[2]);
        EXPECT_EQ(add.num, 1);
        EXPECT_EQ(add.value, 0.5);
        auto& byNumber = dynamic_cast<ACT_GOLEVEL&>(*first.evgEvents[3]);
        // The key picks the record: "frame" becomes an expression parameter (code 22), while
        // "frameHandle" becomes a plain short (code 26), although both belong to the same action.
        EXPECT_EQ(byNumber.evtParams[0]->code, 22);
        EXPECT_EQ(dynamic_cast<EXP_LONG&>(*as<PARAM_EXPRESSION>(byNumber, 0).tokens[0]).value, 2);
        // The constant 2 takes one token, and the token that ends the expression is stored as
        // well.
        EXPECT_EQ(as<PARAM_EXPRESSION>(byNumber, 0).tokens.size(), 2u);
        auto& byHandle = dynamic_cast<ACT_GOLEVEL&>(*first.evgEvents[4]);
        EXPECT_EQ(byHandle.evtParams[0]->code, 26);
        EXPECT_EQ(as<PARAM_SHORT>(byHandle, 0).value, 7);

        CEventGroup& second = *p.events[1];
        // Five conditions and two actions. An entry that makes no object still keeps its slot as
        // null, so the indexes after it do not shift.
        ASSERT_EQ(second.evgEvents.size(), 7u);
        EXPECT_EQ(typeid(*second.evgEvents[0]), typeid(CND_EVERY2));
        EXPECT_EQ(as<PARAM_TIME>(*second.evgEvents[0], 0).timer, 250);
        // A value comparison whose operand is no constant makes no object.
        EXPECT_EQ(second.evgEvents[2], nullptr);
        EXPECT_EQ(typeid(*second.evgEvents[3]), typeid(CND_MONOBJECT));
        EXPECT_EQ(typeid(*second.evgEvents[4]), typeid(CND_EXTSHOWN));
        // A qualifier is stored in place of an object number with the top bit set: 5 becomes
        // 0x8000 | 5 = 0x8005. The cast is needed because evtOi is signed and holds this as
        // -32763.
        EXPECT_EQ(second.evgEvents[4]->evtOi, static_cast<int16_t>(0x8005));
        auto& effect = dynamic_cast<ACT_SETFRAMEEFFECT&>(*second.evgEvents[5]);
        EXPECT_EQ(as<PARAM_STRING>(effect, 0).string, u"Add");
        auto& group = *second.evgEvents[1];
        // A code packs the number in the high half and the object type in the low 16 bits, here
        // number -10 and type -1.
        EXPECT_EQ(group.evtCode, (-10 << 16) | 0xFFFF);
        EXPECT_EQ(as<PARAM_GROUP>(group, 0).grpId, 4);
        EXPECT_EQ(as<PARAM_GROUP>(group, 0).grpFlags, PARAM_GROUP::GRPFLAGS_INACTIVE);
        ASSERT_NE(second.evgEvents[6], nullptr);
        // The raw "code" pair is number first, then type: [0, -1] gives 0 << 16 | 0xFFFF. Swapped,
        // it would give 0xFFFF0000.
        EXPECT_EQ(second.evgEvents[6]->evtCode, 0xFFFF);
    }
}

// The records of the names whose classes come later are written as the
// names say: checked on the description the writer writes from.
TEST(EventJson, RecordsOfEveryParameterKind) {
    const auto block = writer::parseEventBlock(nlohmann::json::parse(R"({ "lines": [
      { "conditions": [{ "name": "CND_EVERY2", "params": [{ "timeExpression": 250 }] },
                       { "name": "CND_TIMERSUP", "params": [{ "time": { "timer": 900, "loops": 3 } }] },
                       { "name": "CND_EXTCMPVARDBL", "kind": 2, "oi": 12,
                         "params": [{ "alterable": 2 }, { "value": { "comparison": 5, "value": 1.5 } }] },
                       { "name": "CND_CHOOSEALLINZONE_OLD", "params": [{ "zone": [1, 2, 30, 40] }] }],
        "actions": [{ "name": "ACT_EXTSETPOS", "kind": 2, "oi": 12,
                      "params": [{ "position": { "x": 10, "y": -4, "layer": 1, "flags": ["CPF_DEFAULTDIR"] } }] },
                    { "name": "ACT_PLAYSAMPLE", "params": [{ "sound": { "handle": 3, "uninterruptible": true } }] },
                    { "name": "ACT_EXTSETTEXTCOLOR", "kind": 3, "oi": 1, "params": [{ "colour": "#102030" }] },
                    { "name": "ACT_SETFRAMEEFFECT", "params": [{ "effect": "Add" }] },
                    { "name": "ACT_SETVARGINT", "params": [{ "global": 4 },
                      { "value": [{ "name": "EXP_STRING", "value": "x" }, { "name": "EXP_EVENTAFTER" }] }] }] }
    ] })"),
                                               "events", false);
    // These size checks are ASSERTs because the code below indexes without bounds checks.
    ASSERT_EQ(block.lines.size(), 1u);
    const auto& line = block.lines[0];
    ASSERT_EQ(line.conditions.size(), 4u);
    ASSERT_EQ(line.actions.size(), 5u);

    const auto& every = line.conditions[0];
    EXPECT_EQ(every.code, (-8 << 16) | 0xFFFC);
    // The JSON names one parameter, but the record must carry two.
    ASSERT_EQ(every.params.size(), 2u);
    EXPECT_EQ(every.params[0].code, 22);
    EXPECT_EQ(std::get<writer::ExpressionDesc>(every.params[0].body).tokens.size(), 2u);
    // The countdown, left out, is written as 0.
    EXPECT_EQ(every.params[1].code, 25);
    EXPECT_EQ(std::get<writer::ParamInt>(every.params[1].body).value, 0);

    // std::get also checks the kind of parameter: another alternative in the variant throws and
    // ends the test.
    const auto& timer = std::get<writer::ParamTime>(line.conditions[1].params[0].body);
    EXPECT_EQ(timer.timer, 900);
    EXPECT_EQ(timer.loops, 3);

    const auto& var = line.conditions[2];
    // For an object condition the low half is the given kind, 2, where system and timer records
    // have a negative type.
    EXPECT_EQ(var.code, (-43 << 16) | 2);
    EXPECT_EQ(var.oi, 12);
    EXPECT_EQ(std::get<writer::ParamShort>(var.params[0].body).value, 2);
    const auto& compared = std::get<writer::ExpressionDesc>(var.params[1].body);
    // A comparison may be given by number, as here, or by sign, as ">=" in the test above.
    EXPECT_EQ(compared.comparaison, 5);
    EXPECT_EQ(compared.tokens[0].code, (23 << 16) | 0xFFFF);

    const auto& zone = std::get<writer::ParamZone>(line.conditions[3].params[0].body);
    // The last two zone numbers are the opposite corner, not a width and height: x2 stays 30 and
    // does not become 1 + 30.
    EXPECT_EQ(zone.x2, 30);
    EXPECT_EQ(zone.y2, 40);

    const auto& pos = std::get<writer::ParamPosition>(line.actions[0].params[0].body).pos;
    EXPECT_EQ(line.actions[0].params[0].code, 16);
    // With no parent given, the position must say -1, since 0 could be read as an object number.
    EXPECT_EQ(pos.posOINUMParent, -1);
    EXPECT_EQ(pos.posX, 10);
    EXPECT_EQ(pos.posY, -4);
    EXPECT_EQ(pos.posLayer, 1);
    EXPECT_EQ(pos.posFlags, 8);

    const auto& sound = std::get<writer::ParamSample>(line.actions[1].params[0].body);
    EXPECT_EQ(line.actions[1].params[0].code, 6);
    EXPECT_EQ(sound.sndHandle, 3);
    EXPECT_EQ(sound.sndFlags, 1);

    EXPECT_EQ(line.actions[2].code, (56 << 16) | 3);
    // The digits keep their order, with red in the highest byte.
    EXPECT_EQ(std::get<writer::ParamColour>(line.actions[2].params[0].body).color, 0x102030u);
    EXPECT_EQ(std::get<writer::ParamString>(line.actions[3].params[0].body).string, u"Add");

    const auto& tokens = std::get<writer::ExpressionDesc>(line.actions[4].params[1].body).tokens;
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].code, (3 << 16) | 0xFFFF);
    // The string is stored as one byte per character with a closing zero.
    EXPECT_EQ(tokens[0].data, (std::vector<uint8_t>{'x', 0}));
    EXPECT_EQ(tokens[1].code, (5 << 16) | 0xFFFC);
    // Code 0 ends the token list, which makes three tokens out of the two written.
    EXPECT_EQ(tokens[2].code, 0);
}

TEST(EventJson, ErrorsNameTheField) {
    // The cases cover unknown names, an action used as a condition, name and code together, a kind
    // missing or not allowed, too few or too many parameters, an unknown key or two keys in one
    // parameter, a token without its value, an unknown comparison or flag, and a count list of the
    // wrong length. Each where is the path the message must start with.
    struct Case {
        const char* events;
        const char* where;
    } cases[] = {
        {R"({ "lines": [{ "conditions": [{ "name": "CND_NOTHING" }] }] })",
         "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "conditions": [{ "name": "ACT_SKIP" }] }] })",
         "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "conditions": [{ "name": "CND_START", "code": 1 }] }] })",
         "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "conditions": [{ "name": "CND_EXTSHOWN" }] }] })",
         "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "conditions": [{ "name": "CND_START", "kind": 2 }] }] })",
         "frames[0].events.lines[0].conditions[0]"},
        {R"({ "lines": [{ "conditions": [{ "name": "CND_COMPAREGINT_EQ", "params": [{ "global": 1 }] }] }] })",
         "frames[0].events.lines[0].conditions[0].params"},
        {R"({ "lines": [{ "conditions": [{ "name": "CND_START", "params": [{ "value": 1 }] }] }] })",
         "frames[0].events.lines[0].conditions[0].params"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "level": 1 }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0]"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": 1, "frameHandle": 2 }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0]"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": [{ "name": "EXP_NONE" }] }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0].frame[0]"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": [{ "name": "EXP_LONG" }] }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0].frame[0]"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_GOLEVEL", "params": [{ "frame": { "comparison": "~", "value": 1 } }] }] }] })",
         "frames[0].events.lines[0].actions[0].params[0].frame.comparison"},
        {R"({ "lines": [{ "actions": [{ "name": "ACT_SKIP", "flags": ["EVFLAGS_NONE"] }] }] })",
         "frames[0].events.lines[0].actions[0].flags"},
        {R"({ "conditionCounts": [1, 2], "lines": [] })", "frames[0].events"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        const std::string text = std::string(R"({ "frames": [{ "events": )") + c.events + "}]}";
        try {
            writer::parseAppDescription(nlohmann::json::parse(text), ".");
            // Reached only when parsing succeeds. It records a failure without throwing, so the
            // handler below is not entered and the loop goes on.
            ADD_FAILURE() << "no error";
        } catch (const writer::DescriptionError& e) {
            // rfind from position 0 is a prefix test, leaving the wording after the path free. A
            // deeper path under the expected one would pass too.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

TEST(EventJson, ConditionCountsFromTheLinesUnlessGiven) {
    std::vector<writer::EventLineDesc> lines(1);
    // Two keyboard conditions, -12 and -3, show that the maximum is kept, not the sum. For type 7,
    // -85 counts as 85 - 80 = 5, while -20 lies in the range shared by all objects and adds
    // nothing. Type 32 falls outside the 17 entries, and the positive number 5 is not counted.
    for (int32_t c : {(-12 << 16) | 0xFFFA, (-3 << 16) | 0xFFFA, (-85 << 16) | 7, (-20 << 16) | 7,
                      (-90 << 16) | 32, (5 << 16) | 0xFFFF}) {
        writer::ConditionDesc d;
        d.code = c;
        lines[0].conditions.push_back(d);
    }
    const auto counts = writer::conditionCounts(lines);
    EXPECT_EQ(counts[1], 12); // OBJ_KEYBOARD
    EXPECT_EQ(counts[14], 5); // OBJ_COUNTER's own conditions
    int total = 0;
    for (int n : counts)
        total += n;
    // 12 + 5 = 17, so no other entry received a count.
    EXPECT_EQ(total, 17);

    // There are no lines to derive counts from, so the loaded values can only come from the given
    // list. Seventeen different numbers also reveal an entry that is shifted or swapped.
    auto app = appOf(R"({ "conditionCounts": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17], "lines": [] })");
    auto frame = loadFrame(app);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(frame->evtProg->nConditions[static_cast<size_t>(i)], i + 1);
}

} // namespace
