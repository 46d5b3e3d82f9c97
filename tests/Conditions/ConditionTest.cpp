// Conditions: the maker's two-stage choice of a class by code, the
// specialised global-value comparisons, and the system conditions.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Application/CRunApp.h"
#include "Conditions/CCndExtension.h"
#include "Conditions/CND_COMPAREGDBL.h"
#include "Conditions/CND_COMPAREGINT.h"
#include "Conditions/CND_ENDGROUP.h"
#include "Conditions/CND_GROUP.h"
#include "Conditions/CND_NOTALWAYS.h"
#include "Conditions/CND_ONCE.h"
#include "Conditions/CND_START.h"
#include "Events/EventBlockFixture.h"
#include "Events/RunFixture.h"
#include "RunLoop/CRun.h"
#include "writer/ByteWriter.h"

namespace {

using namespace runtest;
using writer::ConditionDesc;

// Loads one condition from a written record as the program would. The answer is null when no
// condition is made, and messages produced on the way go to lines if it is given.
std::unique_ptr<CCnd> read(const ConditionDesc& d, std::vector<std::string>* lines = nullptr) {
    return eventtest::readRecord<CCnd>(d, lines);
}

ConditionDesc condition(int32_t c, std::vector<writer::ParamDesc> params = {}) {
    ConditionDesc d;
    d.code = c;
    d.params = std::move(params);
    return d;
}

// The two parameters a global comparison is built from: the number of the global value under code
// 50, then under code 22 an expression made of a constant and its end token.
std::vector<writer::ParamDesc> globalOperand(int number, writer::TokenDesc constant) {
    return {writer::param(50, writer::ParamShort{number}),
            writer::param(22, writer::ExpressionDesc{0, {std::move(constant), writer::endToken()}})};
}

// The list of known codes is searched by number and kind together before the number alone decides.
// So -81 is a condition without a class for OBJ_SPR, but the extension bridge for kind 32.
// Likewise -1 is CND_START for OBJ_GAME and has no class for SYS.
TEST(Conditions, TheMakerChoosesByCodeThenByNumber) {
    struct Case {
        int number, kind;
        const std::type_info* cls; // null: missing
    } cases[] = {
        {-6, SYS, &typeid(CND_ONCE)},
        {-7, SYS, &typeid(CND_NOTALWAYS)},
        {-10, SYS, &typeid(CND_GROUP)},
        {-11, SYS, &typeid(CND_ENDGROUP)},
        {-1, OBJ_GAME, &typeid(CND_START)},
        // Listed whole without a class: not judged by number.
        {-1, SYS, nullptr},
        {-16, SYS, nullptr},
        {-24, SYS, nullptr},
        {-81, OBJ_SPR, nullptr},
        {-2, OBJ_GAME, nullptr},
        {-1, -7, nullptr},
        // Not listed: by number; -4 to -27 and -30 to -41 have no class.
        {-13, SYS, nullptr},
        {-14, OBJ_SPR, nullptr},
        {-35, OBJ_SPR, nullptr},
        // Every other number is the extension bridge, whatever the kind.
        {-82, OBJ_SPR, &typeid(CCndExtension)},
        {-81, 32, &typeid(CCndExtension)},
        {-44, OBJ_TEXT, &typeid(CCndExtension)},
        {0, SYS, &typeid(CCndExtension)},
        {5, OBJ_SPR, &typeid(CCndExtension)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " kind " << c.kind);
        std::vector<std::string> lines;
        // The parameter would be a data error if read: a code without a
        // class leaves its record unread.
        auto d = condition(code(c.number, c.kind), {writer::param(3, writer::ParamShort{1})});
        if (c.cls == nullptr) d.params[0].size = 0;
        auto cnd = read(d, &lines);
        if (c.cls == nullptr) {
            // A code without a class is no failure of loading: it yields null and exactly one
            // message.
            EXPECT_EQ(cnd, nullptr);
            EXPECT_EQ(lines, (std::vector<std::string>{"*** Missing condition!"}));
            continue;
        }
        ASSERT_NE(cnd, nullptr);
        // typeid looks at the object behind the pointer, so a class derived from the expected one
        // would not pass.
        EXPECT_EQ(typeid(*cnd), *c.cls);
        EXPECT_EQ(cnd->evtCode, code(c.number, c.kind));
        EXPECT_EQ(cnd->evtParams.size(), 1u);
        EXPECT_TRUE(lines.empty());
    }
    CCndExtension ext;
    // Extensions count their own conditions from 0 upwards while codes run down from -81: the
    // number is -81 minus the code's, so -90 gives 9.
    for (auto [number, own] : {std::pair{-81, 0}, {-82, 1}, {-90, 9}}) {
        ext.evtCode = code(number, 32);
        EXPECT_EQ(ext.extensionNumber(), own);
    }
}

TEST(Conditions, RecordsKeepTheirHeaderAndEndAtTheirSize) {
    // The values differ from field to field, apart from the 1 in flags2, so that a mix-up in the
    // reading order shows. -3 needs a signed field and 0xBEEF an unsigned one.
    auto d = condition(code(-6, SYS));
    d.oi = 7;
    d.oiList = -3;
    d.flags = 0x21;
    d.flags2 = 1;
    d.defType = 4;
    d.identifier = 0xBEEF;
    // Five bytes follow the last parameter but still belong to the record. They are passed over
    // and do not turn into parameters.
    d.trailing = {1, 2, 3, 4, 5};
    auto c = read(d);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->evtOi, 7);
    EXPECT_EQ(c->evtOiList, -3);
    EXPECT_EQ(c->evtFlags, 0x21);
    EXPECT_EQ(c->evtFlags2, 1);
    EXPECT_EQ(c->evtDefType, 4);
    EXPECT_EQ(c->evtIdentifier, 0xBEEF);
    EXPECT_TRUE(c->evtParams.empty());
}

TEST(Conditions, GlobalComparisonsTakeTheirOperandAtLoad) {
    // The operand is taken from the parameters while loading, and the condition is made only if
    // the constant has the kind its number calls for. An integer comparison refuses 1.0 and a real
    // comparison refuses 1, even though the values could be converted. Only the first token
    // matters: 4 followed by further tokens gives 4, with no calculation.
    struct Case {
        const char* name;
        int number;
        std::vector<writer::ParamDesc> params;
        bool made;
        int num;
        double value;
    } cases[] = {
        {"integer", -28, globalOperand(5, writer::longToken(-7)), true, 5, -7},
        {"real", -36, globalOperand(1000, writer::doubleToken(2.5)), true, 1000, 2.5},
        {"constant followed by more tokens",
         -30,
         {writer::param(50, writer::ParamShort{2}),
          writer::param(22, writer::ExpressionDesc{0,
                                                   {writer::longToken(4), writer::token(code(2, 0), {}),
                                                    writer::longToken(9), writer::endToken()}})},
         true,
         2,
         4},
        {"integer comparison with a real constant", -29, globalOperand(5, writer::doubleToken(1.0)), false, 0,
         0},
        {"real comparison with an integer constant", -39, globalOperand(5, writer::longToken(1)), false, 0,
         0},
        {"no operand", -33, {writer::param(50, writer::ParamShort{2})}, false, 0, 0},
        {"a global string first", -28, globalOperand(5, writer::globalToken(code(24, SYS), 1)), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        auto cnd = read(condition(code(c.number, SYS), c.params), &lines);
        EXPECT_EQ(cnd != nullptr, c.made);
        // The remaining checks need an object, and its absence has already been compared with the
        // expectation.
        if (!cnd) continue;
        // In these cases numbers from -33 up are the integer comparisons, and lower ones are the
        // real comparisons.
        if (c.number >= -33) {
            auto* g = dynamic_cast<CND_COMPAREGINT_EQ*>(cnd.get());
            int num = 0;
            double value = 0;
            // Each comparison is its own class; read its fields through the
            // one that matches.
            auto fields = [&](auto* t) {
                // A cast that does not match gives null and is passed over. If none of the three
                // classes fits, num stays 0 and fails against the expected 5 or 2.
                if (t) {
                    num = t->num;
                    value = t->value;
                }
            };
            fields(g);
            fields(dynamic_cast<CND_COMPAREGINT_NE*>(cnd.get()));
            fields(dynamic_cast<CND_COMPAREGINT_LE*>(cnd.get()));
            EXPECT_EQ(num, c.num);
            EXPECT_EQ(value, c.value);
        } else {
            auto* g = dynamic_cast<CND_COMPAREGDBL_LE*>(cnd.get());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->num, c.num);
            EXPECT_EQ(g->value, c.value);
        }
    }
}

// Sets the operand directly instead of loading it. The constant is converted to the type of the
// class's own field, so one table serves integer and real comparisons. The result is true only
// when eva1 and eva2 both hold.
template <class T> bool compare(World& w, int num, double value) {
    T c;
    c.num = num;
    c.value = static_cast<decltype(c.value)>(value);
    return c.eva2(&w.run) && c.eva1(&w.run, nullptr);
}

TEST(Conditions, GlobalComparisons) {
    World w;
    // Global values and global strings are separate stores: string 0 is set as well, yet value 0
    // still compares as the integer 3. Value 2 holds the text 3, which is not converted to a
    // number. The value set through 5000 is the one read through 1001 below, since numbers beyond
    // the range share one value.
    w.app->setGlobalValueIntAt(0, 3);
    w.app->setGlobalValueDoubleAt(1, 3.5);
    w.app->setGlobalStringAt(0, u"3");
    w.app->getGlobalValueAt(2).forceString(u"3");
    w.app->getGlobalValueAt(5000).forceInt(9);
    struct Case {
        const char* name;
        int num;
        double constant;
        // A real value is not truncated to meet an integer constant: 3.5 against 3 is unequal and
        // greater in both columns. A string makes even the unequal comparison false, so NE is not
        // simply the opposite of EQ.
        std::vector<bool> integer; // EQ NE LE LT GE GT with an integer constant
        std::vector<bool> real;    // the same with a real constant
    } cases[] = {
        {"int 3 and 3",
         0,
         3,
         {true, false, true, false, true, false},
         {true, false, true, false, true, false}},
        {"int 3 and 4",
         0,
         4,
         {false, true, true, true, false, false},
         {false, true, true, true, false, false}},
        {"real 3.5 and 3",
         1,
         3,
         {false, true, false, false, true, true},
         {false, true, false, false, true, true}},
        {"string: all false",
         2,
         3,
         {false, false, false, false, false, false},
         {false, false, false, false, false, false}},
        {"beyond 1000: the shared value",
         1001,
         9,
         {true, false, true, false, true, false},
         {true, false, true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> integer = {compare<CND_COMPAREGINT_EQ>(w, c.num, c.constant),
                                           compare<CND_COMPAREGINT_NE>(w, c.num, c.constant),
                                           compare<CND_COMPAREGINT_LE>(w, c.num, c.constant),
                                           compare<CND_COMPAREGINT_LT>(w, c.num, c.constant),
                                           compare<CND_COMPAREGINT_GE>(w, c.num, c.constant),
                                           compare<CND_COMPAREGINT_GT>(w, c.num, c.constant)};
        const std::vector<bool> real = {compare<CND_COMPAREGDBL_EQ>(w, c.num, c.constant),
                                        compare<CND_COMPAREGDBL_NE>(w, c.num, c.constant),
                                        compare<CND_COMPAREGDBL_LE>(w, c.num, c.constant),
                                        compare<CND_COMPAREGDBL_LT>(w, c.num, c.constant),
                                        compare<CND_COMPAREGDBL_GE>(w, c.num, c.constant),
                                        compare<CND_COMPAREGDBL_GT>(w, c.num, c.constant)};
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(real, c.real);
    }
    // Negation is not theirs to apply.
    CND_COMPAREGINT_EQ negated;
    // The flag is set and 3 equals 3, yet eva2 still answers true. Whoever calls it has to turn
    // the result round.
    negated.evtFlags2 = CEvent::EVFLAG2_NOT;
    negated.num = 0;
    negated.value = 3;
    EXPECT_TRUE(negated.eva2(&w.run));
}

TEST(Conditions, StartHoldsInTheFirstTwoLoops) {
    World w;
    CND_START start;
    for (auto [loop, holds] : {std::pair{0, true}, {1, true}, {2, true}, {3, false}, {100, false}}) {
        // Both ways of evaluating depend on the loop count alone: 2 is the last value that holds
        // and 3 the first that does not.
        w.run.rhLoopCount = loop;
        EXPECT_EQ(start.eva1(&w.run, nullptr), holds) << loop;
        EXPECT_EQ(start.eva2(&w.run), holds) << loop;
    }
}

TEST(Conditions, OnceHoldsOncePerFrameStart) {
    World w;
    auto once = make<CND_ONCE>();
    once->evtCode = code(-6, SYS);
    once->evtFlags = CEvent::EVFLAGS_ALWAYS;
    // If the negation were applied, the condition would fail in loop 1 and hold in the later ones,
    // and the action would run twice per start.
    once->evtFlags2 = CEvent::EVFLAG2_NOT; // ignored
    auto act = make<TestAct>(code(0, SYS));
    // The pointer is taken before the action moves into the line, because the count of its runs is
    // read from it later.
    TestAct* p = act.get();
    w.line(conditions(std::move(once)), actions(std::move(act)));
    for (int start = 0; start < 2; ++start) {
        // Assembling again stands for a new start of the frame and lets the condition hold once
        // more. The three loops after it run the action a single time, so the total is 1 after the
        // first start and 2 after the second.
        w.assemble();
        for (int loop = 1; loop <= 3; ++loop) {
            w.run.rhLoopCount = loop;
            w.prog.computeEventList(0, nullptr);
        }
        EXPECT_EQ(p->served.size(), static_cast<size_t>(start + 1)) << "frame start " << start;
    }
}

TEST(Conditions, GroupMarkersNeverHold) {
    World w;
    CND_GROUP group;
    CND_ENDGROUP end;
    // Both ways of evaluating are checked, since a marker may be met as the first condition of a
    // line or as a later one.
    EXPECT_FALSE(group.eva1(&w.run, nullptr));
    EXPECT_FALSE(group.eva2(&w.run));
    EXPECT_FALSE(end.eva1(&w.run, nullptr));
    EXPECT_FALSE(end.eva2(&w.run));
}

TEST(Conditions, NotAlwaysYieldsToANoMoreThanLimit) {
    World w;
    CEventGroup line;
    // The condition keeps its state in the line being evaluated, which it finds through this
    // pointer.
    w.prog.rhEventGroup = &line;
    CND_NOTALWAYS c;
    line.evgFlags = CEventGroup::EVGFLAGS_NOMORE;
    EXPECT_FALSE(c.eva2(&w.run));
    line.evgFlags = 0;
    // On a line not yet marked, the first evaluation overwrites whatever the counter held, here
    // 55, with -2, and sets the flag. The condition holds at once.
    line.evgInhibit = 55;
    EXPECT_TRUE(c.eva2(&w.run));
    EXPECT_EQ(line.evgInhibit, -2);
    EXPECT_NE(line.evgFlags & CEventGroup::EVGFLAGS_NOTALWAYS, 0);
    // With the flag set the counter is left alone: 7 stays 7. Starting afresh on each evaluation
    // would lose the count.
    line.evgInhibit = 7;
    EXPECT_TRUE(c.eva2(&w.run));
    EXPECT_EQ(line.evgInhibit, 7);
    // The line is a local declared after the world and is destroyed first, so the world must not
    // keep pointing to it.
    w.prog.rhEventGroup = nullptr;
}

} // namespace
