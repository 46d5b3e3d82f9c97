// Object, frame and sound actions: the classes the maker makes by the form
// of their operands, records whose parameters do not have the form their
// class needs, and what the actions do to the objects they serve.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Actions/ACT_EXTDESTROY.h"
#include "Actions/ACT_EXTFLAG.h"
#include "Actions/ACT_EXTSETPOS.h"
#include "Actions/ACT_EXTVAR.h"
#include "Actions/ACT_PLAYSAMPLE.h"
#include "Actions/ACT_SETFRAMEALPHACOEF.h"
#include "Actions/ACT_SETFRAMEEFFECT.h"
#include "Actions/ACT_SETFRAMERGBCOEF.h"
#include "Actions/ACT_SETSAMPLEMAINPAN.h"
#include "Actions/ACT_SPRSETSCALE.h"
#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Conditions/CND_EXTCMPVAR.h"
#include "Conditions/CND_NOSAMPLAYING.h"
#include "Params/PARAM_POSITION.h"
#include "Events/EventBlockFixture.h"
#include "Events/RunFixture.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_LONG.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_STRING.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"
#include "writer/ByteWriter.h"

namespace {

using namespace runtest;
using writer::ActionDesc;
using writer::ConditionDesc;
using writer::ParamDesc;

// Made is the base class, CAct or CCnd, so a caller learns which class was chosen from the dynamic
// type of the result. Whatever the reader reports is collected in lines, which must be empty
// beforehand if the caller counts them.
template <class Desc, class Made> std::unique_ptr<Made> read(const Desc& d, std::vector<std::string>& lines) {
    return eventtest::readRecord<Made>(d, &lines);
}

// Takes the tokens by value and closes the list itself, so callers pass the operands without an
// end token. The code is fixed at 22; a parameter of another code, such as the 53 in the table
// below, has to be built by hand with its own end token.
ParamDesc expression(std::vector<writer::TokenDesc> tokens, int comparison = 0) {
    tokens.push_back(writer::endToken());
    return writer::param(22, writer::ExpressionDesc{comparison, tokens});
}

// A parameter holding one short. Besides serving as a value number, it stands in the malformed
// records as a parameter of the wrong form.
ParamDesc number(int n, int code = 50) {
    return writer::param(code, writer::ParamShort{n});
}

// Each row is written as a record and read back. One constant operand gives the class made for its
// type, an integer or a real one. An operator among the tokens, a value number that is itself an
// expression, or a missing parameter gives no object.
TEST(ObjectActions, TheOperandsFormPicksTheValueAndFlagClasses) {
    // An operator token without data. Put between two constants it makes an expression that is no
    // longer a single operand.
    const auto plus = writer::token(code(2, 0), {});
    struct Case {
        const char* name;
        int number;
        std::vector<ParamDesc> params;
        const std::type_info* cls; // null: no object
        int num;
        double value;
        // The bit the flag action works on, with the flag number taken modulo 32: flag 33 becomes
        // bit 1, mask 2, and flag 31 the top bit. The mask is a signed int, which is why that row
        // casts 0x80000000.
        int mask;
    } cases[] = {
        {"set value 3 to 7", 31, {number(3), expression({writer::longToken(7)})}, &typeid(ACT_EXTSETVARINT), 3, 7, 0},
        {"set value 3 to 2.5", 31, {number(3), expression({writer::doubleToken(2.5)})}, &typeid(ACT_EXTSETVARDBL), 3, 2.5, 0},
        {"add", 32, {number(1), expression({writer::longToken(-2)})}, &typeid(ACT_EXTADDVARINT), 1, -2, 0},
        {"subtract a real", 33, {number(0), expression({writer::doubleToken(1)})}, &typeid(ACT_EXTSUBVARDBL), 0, 1, 0},
        {"three tokens", 31, {number(3), expression({writer::longToken(7), plus, writer::longToken(1)})}, nullptr, 0, 0, 0},
        {"value number by expression",
         31,
         {writer::param(53, writer::ExpressionDesc{0, {writer::longToken(3), writer::endToken()}}),
          expression({writer::longToken(7)})},
         nullptr,
         0,
         0,
         0},
        {"one parameter", 32, {number(3)}, nullptr, 0, 0, 0},
        {"no constant", 33, {number(3), expression({writer::token(code(4, 0), {})})}, nullptr, 0, 0, 0},
        {"set flag 33", 35, {expression({writer::longToken(33)})}, &typeid(ACT_EXTSETFLAGINT), 0, 0, 2},
        {"clear flag 0", 36, {expression({writer::longToken(0)})}, &typeid(ACT_EXTCLRFLAGINT), 0, 0, 1},
        {"toggle flag 31", 37, {expression({writer::longToken(31)})}, &typeid(ACT_EXTCHGFLAGINT), 0, 0,
         static_cast<int>(0x80000000u)},
        {"flag followed by an operator", 35, {expression({writer::longToken(1), plus, writer::longToken(1)})}, nullptr,
         0, 0, 0},
        {"flag without parameters", 36, {}, nullptr, 0, 0, 0},
        {"flag from a real", 37, {expression({writer::doubleToken(1)})}, nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActionDesc d;
        d.code = code(c.number, OBJ_SPR);
        d.params = c.params;
        // Declared inside the loop so that each case sees only its own messages.
        std::vector<std::string> lines;
        auto act = read<ActionDesc, CAct>(d, lines);
        if (c.cls == nullptr) {
            EXPECT_EQ(act, nullptr);
            // After any line of a token without a class.
            ASSERT_FALSE(lines.empty());
            // The message must carry the record's whole code in decimal, number and kind together,
            // so that the failing record can be told from the others.
            EXPECT_NE(lines.back().find(std::to_string(d.code)), std::string::npos) << lines.back();
            continue;
        }
        ASSERT_NE(act, nullptr);
        // typeid of the dereferenced pointer gives the exact class made. The casts below also
        // accept derived classes, so they could not tell a class from its base.
        EXPECT_EQ(typeid(*act), *c.cls);
        EXPECT_TRUE(lines.empty());
        // A cast that fails gives null and skips its checks, so one loop body serves rows of
        // different classes. The expected value is a double in the table for both forms; small
        // integers such as 7 and -2 compare exactly.
        if (auto* v = dynamic_cast<ACT_EXTSETVARINT*>(act.get())) {
            EXPECT_EQ(v->num, c.num);
            EXPECT_EQ(v->value, c.value);
        }
        if (auto* v = dynamic_cast<ACT_EXTSETVARDBL*>(act.get())) {
            EXPECT_EQ(v->num, c.num);
            EXPECT_EQ(v->value, c.value);
        }
        if (auto* f = dynamic_cast<ACT_EXTSETFLAGINT*>(act.get())) {
            EXPECT_EQ(f->mask, c.mask);
        }
        if (auto* f = dynamic_cast<ACT_EXTCHGFLAGINT*>(act.get())) {
            EXPECT_EQ(f->mask, c.mask);
        }
    }
}

// Records whose parameters lack what their class reads make no object and
// say so once; the next record still reads.
TEST(ObjectActions, MalformedParametersMakeNoObject) {
    // number and kind together make the record's code. Each row either leaves out a parameter or
    // gives one of the wrong form, so the reader has to look at both the count and the type before
    // using it.
    struct Case {
        const char* name;
        int number, kind;
        std::vector<ParamDesc> params;
    } actions[] = {
        {"set position without a position", 1, OBJ_SPR, {number(1)}},
        {"force animation without a number", 17, OBJ_SPR, {}},
        {"scale without smoothing", 85, OBJ_SPR, {expression({writer::doubleToken(2)})}},
        {"play a sound given a number", 0, -2, {number(4)}},
        {"loop a sound without a count", 4, -2, {writer::param(6, writer::ParamSample{1, 0})}},
        {"frame effect from a number", 32, OBJ_GAME, {number(1)}},
        {"alpha coefficient without a value", 35, OBJ_GAME, {}},
    };
    for (const auto& c : actions) {
        SCOPED_TRACE(c.name);
        ActionDesc d;
        d.code = code(c.number, c.kind);
        d.params = c.params;
        std::vector<std::string> lines;
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((read<ActionDesc, CAct>(d, lines)), nullptr);
        EXPECT_EQ(lines.size(), 1u);
    }
    // The same check for conditions, whose numbers are negative. Several rows have a correct first
    // parameter and fail only on the second, so a check of the first alone is not enough.
    struct CCase {
        const char* name;
        int number, kind;
        std::vector<ParamDesc> params;
    } conditions[] = {
        {"timer without a time", -1, -4, {number(3)}},
        {"every without its countdown", -8, -4, {writer::param(2, writer::ParamTime{100, 0})}},
        {"zone from a number", -6, -5, {number(1)}},
        {"pointer over without objects", -4, OBJ_KEYBOARD, {}},
        {"click without its code", -7, OBJ_KEYBOARD, {writer::param(1, writer::ParamObject{0, 10, 2})}},
        {"value comparison without an index", -42, OBJ_SPR, {expression({writer::longToken(1)})}},
        {"value comparison with a real for an integer", -42, OBJ_SPR, {number(1), expression({writer::doubleToken(1)})}},
        {"animation playing without a number", -3, OBJ_SPR, {}},
        {"frame comparison without an expression", -1, OBJ_SPR, {number(1)}},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.name);
        ConditionDesc d;
        d.code = code(c.number, c.kind);
        d.params = c.params;
        std::vector<std::string> lines;
        EXPECT_EQ((read<ConditionDesc, CCnd>(d, lines)), nullptr);
        // Comparing the whole vector fixes both the text and the count: a second message for the
        // same record would fail here.
        EXPECT_EQ(lines, (std::vector<std::string>{"*** Missing condition!"}));
    }
}

// An object with alterable values and a sprite, of definition oil.
CObject* valued(World& w, int oil) {
    // The CRCom part is not made here; a test whose action writes scale or direction has to add
    // roc itself.
    CObject* o = w.object(oil);
    o->rov = std::make_unique<CRVal>();
    o->ros = std::make_unique<CRSpr>();
    return o;
}

// Builds the action directly instead of reading it from a record. The template argument picks the
// class, so the number in the code can stay 0; only the kind and the definition's oi matter here.
template <class A> std::unique_ptr<A> on(int oi) {
    auto a = std::make_unique<A>();
    a->evtCode = code(0, OBJ_SPR);
    a->evtOi = oi;
    a->evtOiList = -1;
    return a;
}

// Five actions run in order on one event line, over two objects of the same definition of which
// only one has values. The line must pass over the bare object without giving it values.
TEST(ObjectActions, AlterableValuesAndFlags) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* o = valued(w, a);
    CObject* bare = w.object(a); // without values: left alone
    auto set = on<ACT_EXTSETVARINT>(10);
    set->num = 30;
    set->value = 9;
    auto add = on<ACT_EXTADDVARDBL>(10);
    add->num = 2;
    add->value = 1.5;
    // Two toggles of the same bit cancel: the flags start at 0x40, go to 0x48 and back to 0x40,
    // and setting bit 0 then gives 0x41. A toggle that ran only once would leave 0x49.
    auto toggle = on<ACT_EXTCHGFLAGINT>(10);
    toggle->mask = 1 << 3;
    auto toggleAgain = on<ACT_EXTCHGFLAGINT>(10);
    toggleAgain->mask = 1 << 3;
    auto setFlag = on<ACT_EXTSETFLAGINT>(10);
    setFlag->mask = 1;
    w.line(conditions(yes(code(-3, SYS))),
           actions(std::move(set), std::move(add), std::move(toggle), std::move(toggleAgain), std::move(setFlag)));
    w.assemble();
    // The value starts as an integer so that adding 1.5 has to change its type: 2 + 1.5 is kept as
    // the double 3.5, not cut to 3.
    o->rov->getValue(2).forceInt(2);
    o->rov->rvValueFlags = 0x40;
    w.prog.handle_GlobalEvents(code(-3, SYS));
    // Setting value 30 makes the store grow to 40 entries. The slots around the one written, up to
    // the last at 39, must read as 0.
    EXPECT_EQ(o->rov->rvNumberOfValues, 40);
    EXPECT_EQ(o->rov->getValue(30).getInt(), 9);
    for (int i : {26, 29, 31, 39})
        EXPECT_EQ(o->rov->getValue(i).getInt(), 0) << i;
    EXPECT_EQ(o->rov->getValue(2).getType(), CValue::TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(o->rov->getValue(2).getDouble(), 3.5);
    EXPECT_EQ(o->rov->rvValueFlags, 0x41);
    EXPECT_FALSE(bare->rov);
}

// The condition narrows five objects to three, and three actions then run on that selection.
// Destroying an object does not take it out of the selection, so the second destroy and the
// counting action still meet all three.
TEST(ObjectActions, DestroyOnceAndServeEverySelectedObject) {
    World w;
    // The list is given its size here, before the destroy actions mark objects in it.
    w.run.rhDestroyList.assign(10, 0);
    const int a = w.definition(10, OBJ_SPR);
    for (int i = 0; i < 5; ++i)
        valued(w, a);
    // Keep slots 1, 2 and 4 of the five.
    auto keep = make<TestCnd>(code(-5, OBJ_SPR), 10, [](CObject* o) { return o->hoNumber != 0 && o->hoNumber != 3; });
    auto destroy = on<ACT_EXTDESTROY>(10);
    auto again = on<ACT_EXTDESTROY>(10);
    auto count = make<TestAct>(code(80, OBJ_SPR), 10);
    // Taken before count is moved into the line, after which the unique_ptr is null. The pointer
    // is used only while the world that received the action still exists.
    TestAct* served = count.get();
    w.line(conditions(std::move(keep)), actions(std::move(destroy), std::move(again), std::move(count)));
    w.assemble();
    // The event is raised for slot 0, which the filter itself rejects; the actions must still
    // serve the objects that pass.
    w.prog.handle_Event(w.run.rhObjectList[0], code(-5, OBJ_SPR));
    // The selection is walked from the highest slot down, hence 4, 2, 1.
    EXPECT_EQ(served->served, (std::vector<int>{4, 2, 1}));
    // Queued once each, and only the served ones.
    EXPECT_EQ(w.run.rhDestroyPos, 3);
    // Two destroys over three objects make six calls, but the position stands at 3, and the flag
    // is set on just those three slots.
    for (int slot = 0; slot < 5; ++slot) {
        const bool chosen = slot != 0 && slot != 3;
        EXPECT_EQ((w.run.rhObjectList[slot]->hoFlags & CObject::HOF_DESTROYED) != 0, chosen) << slot;
    }
}

// Wraps one operand and the end token, the shape a read record would have, for tests that fill
// evtParams themselves. Takes ownership of the token.
std::unique_ptr<CParamExpression> constantExpression(std::unique_ptr<CExp> token) {
    auto e = std::make_unique<PARAM_EXPRESSION>();
    e->code = 22;
    e->tokens.push_back(std::move(token));
    e->tokens.push_back(std::make_unique<EXP_END>());
    return e;
}

// The code is set by hand because no reader does it here. Integer and real constants share the low
// half 0xFFFF and differ in the high half, 0 here and 23 for a real.
std::unique_ptr<CParamExpression> intExpression(int v) {
    auto t = std::make_unique<EXP_LONG>();
    t->code = 0xFFFF;
    t->value = v;
    return constantExpression(std::move(t));
}

// Declared ahead because the scale test uses it before its definition.
std::unique_ptr<CParamExpression> realExpression(double v);

// A scale of -2 ends as 0 on both axes, while 1.5 and 0.5 are stored as they are. The second
// parameter turns the smoothing flag on or off.
TEST(ObjectActions, ScaleIsNeverNegativeAndSetsSmoothing) {
    struct Case {
        double scale;
        int smooth;
        double want;
        bool smoothed;
    } cases[] = {{-2, 0, 0, false}, {1.5, 1, 1.5, true}, {0.5, 0, 0.5, false}};
    for (const auto& c : cases) {
        World w;
        const int a = w.definition(10, OBJ_SPR);
        CObject* o = valued(w, a);
        o->roc = std::make_unique<CRCom>();
        o->hoAdRunHeader = &w.run;
        // The flag starts at the opposite of the expected state, so an action that left it alone
        // would fail in every case.
        o->ros->rsFlags = c.smoothed ? 0 : CRSpr::RSFLAG_ROTATE_ANTIA;
        auto scale = on<ACT_SPRSETSCALE>(10);
        // The order of the parameters counts: the scale comes first, the smoothing second.
        scale->evtParams.push_back(realExpression(c.scale));
        scale->evtParams.push_back(intExpression(c.smooth));
        w.line(conditions(yes(code(-3, SYS))), actions(std::move(scale)));
        w.assemble();
        w.prog.handle_GlobalEvents(code(-3, SYS));
        EXPECT_EQ(o->roc->rcScaleX, c.want) << c.scale;
        EXPECT_EQ(o->roc->rcScaleY, c.want) << c.scale;
        EXPECT_EQ((o->ros->rsFlags & CRSpr::RSFLAG_ROTATE_ANTIA) != 0, c.smoothed) << c.scale;
    }
}

std::unique_ptr<CParamExpression> realExpression(double v) {
    auto t = std::make_unique<EXP_DOUBLE>();
    t->code = (23 << 16) | 0xFFFF;
    t->value = v;
    return constantExpression(std::move(t));
}

// The three frame actions are executed directly on the run header, without an event line. They
// share the application's effect and effectParam, so each case sets both before it acts.
TEST(FrameActions, DisplayEffectByNameAlphaAndColour) {
    World w;
    CRunApp& app = *w.app.app;
    // The names are matched by case: "Add" gives the add operation, while "add" is unknown and
    // falls back to copy.
    struct Name {
        std::u16string name;
        int operation;
    } names[] = {{u"Add", CRSpr::BOP_ADD}, {u"Invert", CRSpr::BOP_INVERT}, {u"Sub", CRSpr::BOP_SUB},
                 {u"Mono", CRSpr::BOP_MONO}, {u"Blend", CRSpr::BOP_BLEND}, {u"XOR", CRSpr::BOP_XOR},
                 {u"OR", CRSpr::BOP_OR},     {u"AND", CRSpr::BOP_AND},     {u"add", CRSpr::BOP_COPY},
                 {u"", CRSpr::BOP_COPY}};
    for (const auto& n : names) {
        ACT_SETFRAMEEFFECT a;
        auto s = std::make_unique<PARAM_STRING>();
        s->code = 41;
        s->string = n.name;
        a.evtParams.push_back(std::move(s));
        // Starts with the tint flag and an operation that most rows replace. The action may change
        // the operation only: the flag and the parameter, which holds the tint, must survive.
        app.effect = CRSpr::BOP_RGBAFILTER | CRSpr::BOP_ADD;
        app.effectParam = 0x12345678;
        a.execute(&w.run);
        EXPECT_EQ(app.effect, CRSpr::BOP_RGBAFILTER | n.operation);
        EXPECT_EQ(app.effectParam, 0x12345678);
    }

    // The top byte of wantParam is 255 minus the coefficient, limited to 0 to 255: 55 gives 200,
    // 0xC8. The colour's red and blue bytes change places, so 0x123456 becomes 0x563412. With the
    // tint off, a colour action derives the top byte from the old parameter: 64 gives 255 - 2 * 64
    // = 127, 0x7F, and -1 gives 0xFF. With the tint on, that byte is kept.
    struct Coef {
        const char* name;
        bool rgb;
        int effect, effectParam, value;
        uint32_t wantParam;
    } coefs[] = {
        {"alpha 300 clamps", false, 0, 0, 300, 0x00FFFFFF},
        {"alpha -5 clamps", false, 0, 0, -5, 0xFFFFFFFF},
        {"alpha keeps the tint", false, CRSpr::BOP_RGBAFILTER, 0x7F112233, 55, 0xC8112233},
        {"colour, tint off, parameter 0", true, 0, 0, 0x0000FF, 0xFFFF0000},
        {"colour, tint off, parameter 64", true, CRSpr::BOP_BLEND, 64, 0x00FF00, 0x7F00FF00},
        {"colour, tint off, no coefficient", true, 0, -1, 0xFF0000, 0xFF0000FF},
        {"colour keeps the tint's alpha", true, CRSpr::BOP_RGBAFILTER, 0x40FFFFFF, 0x123456, 0x40563412},
    };
    for (const auto& c : coefs) {
        SCOPED_TRACE(c.name);
        app.effect = c.effect;
        app.effectParam = c.effectParam;
        if (c.rgb) {
            ACT_SETFRAMERGBCOEF a;
            a.evtParams.push_back(intExpression(c.value));
            a.execute(&w.run);
        } else {
            ACT_SETFRAMEALPHACOEF a;
            a.evtParams.push_back(intExpression(c.value));
            a.execute(&w.run);
        }
        // effectParam is a signed int, and a top byte of 0x80 or more makes it negative; the cast
        // compares the bits instead.
        EXPECT_EQ(static_cast<uint32_t>(app.effectParam), c.wantParam);
        // Both actions switch the tint on and leave the operation as it was, such as blend in the
        // row with parameter 64.
        EXPECT_EQ(app.effect, (c.effect & CRSpr::BOP_MASK) | CRSpr::BOP_RGBAFILTER);
    }
}

// All cases work on one player, so their order matters: an ignored value must leave the previous
// pan. -101 leaves the initial 0, -100 gives -1, 101 leaves that -1, and 50 gives 0.5.
TEST(SoundActions, MainPanOutOfRangeIsIgnored) {
    World w;
    CSoundPlayer& player = *w.app.app->soundPlayer;
    for (auto [pan, want] : {std::pair{-101, 0.0}, {-100, -1.0}, {101, -1.0}, {50, 0.5}}) {
        ACT_SETSAMPLEMAINPAN a;
        a.evtParams.push_back(intExpression(pan));
        a.execute(&w.run);
        EXPECT_DOUBLE_EQ(player.getMainPan(), want) << pan;
    }
}

// With nothing playing the plain condition is true. Both ways of evaluating it are covered, eva1
// without an object and eva2, and the NOT flag has to turn the result round.
TEST(SoundActions, NoSoundPlayingHonoursNegation) {
    World w;
    CND_NOSAMPLAYING none;
    EXPECT_TRUE(none.eva1(&w.run, nullptr));
    none.evtFlags2 = CEvent::EVFLAG2_NOT;
    EXPECT_FALSE(none.eva2(&w.run));
}

// Set position turns the object only when the direction differs from its
// own: at its own place and direction nothing changes.
TEST(ObjectActions, SetPositionTurnsOnlyToAnotherDirection) {
    // The object starts at x 40 with direction 5. The rows change neither, the direction alone and
    // the place alone; either change must set rcChanged.
    struct Case {
        int x, dir;
        bool changed;
    } cases[] = {{40, 5, false}, {40, 7, true}, {41, 5, true}};
    for (const auto& c : cases) {
        World w;
        const int a = w.definition(10, OBJ_SPR);
        CObject* o = w.object(a);
        o->hoX = 40;
        o->hoY = 60;
        o->roc = std::make_unique<CRCom>();
        o->roc->rcDir = 5;
        auto pos = std::make_unique<PARAM_POSITION>();
        pos->code = 16;
        // With -1 as parent the coordinates are used as they stand: posX 41 puts the object at 41.
        pos->posOINUMParent = -1;
        pos->posX = c.x;
        pos->posY = 60;
        // Directions are given as a bit mask. A single bit leaves one direction to choose, so the
        // result is certain: direction 7 is written as 128.
        pos->posDir = 1 << c.dir;
        auto set = on<ACT_EXTSETPOS>(10);
        set->evtParams.push_back(std::move(pos));
        w.line(conditions(yes(code(-3, SYS))), actions(std::move(set)));
        w.assemble();
        w.prog.handle_GlobalEvents(code(-3, SYS));
        EXPECT_EQ(o->hoX, c.x);
        EXPECT_EQ(o->roc->rcDir, c.dir);
        EXPECT_EQ(o->roc->rcChanged, c.changed) << c.x << " " << c.dir;
    }
}

} // namespace
