// Expression tokens: every code becomes the object of its class (or the
// extension bridge, or an empty entry with its debug line), reads its
// payload, and writes its value into the evaluator's current slot.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Application/CRunApp.h"
#include "Events/EventBlockFixture.h"
#include "Events/RunFixture.h"
#include "Expressions/CExpExtension.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_EMPTY.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_EVENTAFTER.h"
#include "Expressions/EXP_EXTGETMASS.h"
#include "Expressions/EXP_EXTVARBYINDEX.h"
#include "Expressions/EXP_EXTVARSTRING.h"
#include "Expressions/EXP_EXTVARSTRINGBYINDEX.h"
#include "Expressions/EXP_FRAMEALPHACOEF.h"
#include "Expressions/EXP_STRING.h"
#include "Expressions/EXP_STRINGGLONAMED.h"
#include "Expressions/EXP_VARGLONAMED.h"
#include "Expressions/EXP_ZERO.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Values/CRVal.h"
#include "writer/ByteWriter.h"

namespace {

using namespace runtest;
using writer::TokenDesc;

// The expression parameter the tokens make, read back; debug lines go to
// lines.
std::unique_ptr<PARAM_EXPRESSION> load(const std::vector<TokenDesc>& tokens,
                                       std::vector<std::string>* lines = nullptr, bool unicode = false) {
    // The unicode flag goes to both the writer and the reader, so a string token is read back in
    // the character width it was written in.
    writer::ByteWriter w(unicode);
    writer::writeParam(w, writer::param(22, writer::ExpressionDesc{0, tokens}));
    eventtest::Reader r(w.take(), unicode);
    // The sink must be in place before CParam::create, because the line about a missing token is
    // written while the tokens are being loaded.
    r.file.setDebugSink([lines](std::string_view l) {
        if (lines) lines->emplace_back(l);
    });
    auto p = CParam::create(r.file, r.bytes.size());
    // Checked for each list a test loads: the reader must end exactly at the last byte, whatever
    // the tokens consumed of their payloads.
    EXPECT_EQ(r.file.getFilePointer(), r.bytes.size());
    return std::unique_ptr<PARAM_EXPRESSION>(dynamic_cast<PARAM_EXPRESSION*>(p.release()));
}

// Loads each code on its own, followed by an end token, and compares the exact class. The table
// also fixes the order of the lookup: the whole code is tried first, then the number alone, then
// the extension bridge. So number 16 is missing for SYS, a coefficient for OBJ_GAME, and an
// alterable value for OBJ_SPR.
TEST(Tokens, EveryCodeMakesItsClass) {
    struct Case {
        int number, kind;
        const std::type_info* cls; // null: missing
    } cases[] = {
        {0, SYS, &typeid(EXP_LONG)},
        {3, SYS, &typeid(EXP_STRING)},
        {23, SYS, &typeid(EXP_DOUBLE)},
        {24, SYS, &typeid(EXP_VARGLONAMED)},
        {50, SYS, &typeid(EXP_STRINGGLONAMED)},
        {60, SYS, &typeid(EXP_ZERO)},
        {61, SYS, &typeid(EXP_EMPTY)},
        {14, OBJ_GAME, &typeid(EXP_ZERO)},
        {15, OBJ_GAME, &typeid(EXP_ZERO)},
        {18, OBJ_GAME, &typeid(EXP_ZERO)},
        {16, OBJ_GAME, &typeid(EXP_FRAMEALPHACOEF)},
        {5, -4, &typeid(EXP_EVENTAFTER)},
        // Whole codes listed without a class never reach the numbers.
        {2, 0, nullptr},
        {18, 0, nullptr},
        {16, SYS, nullptr},
        {1, SYS, nullptr},
        {17, OBJ_GAME, nullptr},
        {80, OBJ_SPR, nullptr},
        {4, -7, nullptr},
        // By number, whatever the kind.
        {16, OBJ_SPR, &typeid(EXP_EXTVAR)},
        {16, -4, &typeid(EXP_EXTVAR)},
        {19, OBJ_TEXT, &typeid(EXP_EXTVARSTRING)},
        {29, OBJ_SPR, &typeid(EXP_ZERO)},
        {30, OBJ_SPR, &typeid(EXP_EXTVARBYINDEX)},
        {31, OBJ_SPR, &typeid(EXP_EXTVARSTRINGBYINDEX)},
        {42, OBJ_SPR, &typeid(EXP_EXTGETMASS)},
        {1, OBJ_SPR, nullptr},
        {41, OBJ_SPR, nullptr},
        {20, 0, nullptr},
        // The rest goes to the extension bridge.
        {0, OBJ_SPR, &typeid(CExpExtension)},
        {43, OBJ_SPR, &typeid(CExpExtension)},
        {84, OBJ_SPR, &typeid(CExpExtension)},
        {80, 32, &typeid(CExpExtension)},
        {-1, OBJ_SPR, &typeid(CExpExtension)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "number " << c.number << " kind " << c.kind);
        std::vector<std::string> lines;
        // Eight zero bytes cover the widest payload here, that of the real constant. An integer
        // reads four of them, and the end token must still be found after the rest, so the loader
        // has to move on by the token's stored size and not by what its class read.
        auto p = load({writer::token(code(c.number, c.kind), {0, 0, 0, 0, 0, 0, 0, 0}), writer::endToken()},
                      &lines);
        // A missing token keeps its place as a null entry, so the size is two in both branches.
        // These checks are asserts because the lines after them dereference the entries.
        ASSERT_EQ(p->tokens.size(), 2u);
        ASSERT_NE(p->tokens[1], nullptr);
        // typeid of the dereferenced pointer gives the dynamic type, so a class derived from the
        // expected one would fail too.
        EXPECT_EQ(typeid(*p->tokens[1]), typeid(EXP_END));
        if (c.cls == nullptr) {
            EXPECT_EQ(p->tokens[0], nullptr);
            EXPECT_EQ(lines, (std::vector<std::string>{"*** Missing expression!"}));
        } else {
            ASSERT_NE(p->tokens[0], nullptr);
            const CExp& t = *p->tokens[0];
            EXPECT_EQ(typeid(t), *c.cls);
            // The number sits above the low 16 bits that hold the kind; the case with number -1
            // checks that a negative number survives the round trip.
            EXPECT_EQ(t.code, code(c.number, c.kind));
            EXPECT_TRUE(lines.empty());
        }
    }
    // The extension's own numbering.
    EXPECT_EQ(CExpExtension().extensionNumber(), -80);
    // The extension's number is the token's number less 80. A fresh token has number 0 and gives
    // -80, while number 80 is the first of the extension's own and gives 0.
    CExpExtension ext;
    ext.code = code(80, 32);
    EXPECT_EQ(ext.extensionNumber(), 0);
}

// Loads one list that mixes payload forms and a missing token, then checks each entry by its
// place. A token that read too much or too little would shift the ones after it.
TEST(Tokens, PayloadsAndSizes) {
    // The constant 5: 10 bytes, then the 4-byte end token.
    writer::ByteWriter w;
    writer::writeTokens(w, std::vector<TokenDesc>{writer::longToken(5), writer::endToken()});
    EXPECT_EQ(w.size(), 14u);

    std::vector<std::string> lines;
    // The third real has the bytes 00 00 00 80 FF FF FF FF, lowest first, and the second has its
    // one non-zero byte at the top. The payload is a signed 64-bit number counted in units of
    // 1/2^32.
    auto p =
        load({writer::doubleToken(1.5), writer::token(code(23, SYS), {0, 0, 0, 0, 0, 0, 0, 0x7F}),
              writer::token(code(23, SYS), {0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}),
              writer::token(code(7, 0), {1, 2, 3}), writer::longToken(-9),
              writer::globalToken(code(24, SYS), 700), writer::objectToken(code(16, OBJ_SPR), 12, 3, 7),
              writer::objectToken(code(19, -7), -2, 5, 9), writer::token(code(16, 1), {1, 0, 2, 0, 3, 0}),
              writer::token(code(29, OBJ_SPR), {9, 9, 9, 9}), writer::endToken()},
             &lines);
    // The missing token counts as an entry, so the indexes below match the order of the list
    // above.
    ASSERT_EQ(p->tokens.size(), 11u);
    // The casts here and below are unchecked; they rely on the classes that the test above fixes
    // for these codes.
    EXPECT_DOUBLE_EQ(static_cast<EXP_DOUBLE&>(*p->tokens[0]).value, 1.5);
    // 0x7F00000000000000 / 2^32 and -2^31 / 2^32.
    EXPECT_DOUBLE_EQ(static_cast<EXP_DOUBLE&>(*p->tokens[1]).value, 2130706432.0);
    // The high half is -1 and the low half adds 2^31 / 2^32 = 0.5, which makes -0.5. Taking the
    // low half as signed would give -1.5 instead.
    EXPECT_DOUBLE_EQ(static_cast<EXP_DOUBLE&>(*p->tokens[2]).value, -0.5);
    // A missing token between constants: one line, and the next reads its own.
    EXPECT_EQ(p->tokens[3], nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(static_cast<EXP_LONG&>(*p->tokens[4]).value, -9);
    EXPECT_EQ(static_cast<EXP_VARGLONAMED&>(*p->tokens[5]).number, 700);
    const auto& var = static_cast<EXP_EXTVAR&>(*p->tokens[6]);
    EXPECT_EQ(var.oi, 12);
    EXPECT_EQ(var.oiList, 3);
    EXPECT_EQ(var.number, 7);
    // OBJ_PLAYER tokens carry their reference too.
    const auto& player = static_cast<EXP_EXTVARSTRING&>(*p->tokens[7]);
    EXPECT_EQ(player.oi, -2);
    EXPECT_EQ(player.oiList, 5);
    EXPECT_EQ(player.number, 9);
    // Kinds 0 and 1 carry none, whatever the token holds.
    const auto& backdrop = static_cast<EXP_EXTVAR&>(*p->tokens[8]);
    // The payload 1, 2, 3 would have been the reference and the number if it were read; the fields
    // keep their defaults of -1, -1 and 0.
    EXPECT_EQ(backdrop.oi, -1);
    EXPECT_EQ(backdrop.oiList, -1);
    EXPECT_EQ(backdrop.number, 0);

    // Both letters outside ASCII must come out as the same UTF-16 text from the narrow and from
    // the wide form.
    for (bool unicode : {false, true}) {
        auto s =
            load({writer::stringToken(u"Gr\u00fc\u00dfe", unicode), writer::endToken()}, nullptr, unicode);
        EXPECT_EQ(static_cast<EXP_STRING&>(*s->tokens[0]).string, u"Gr\u00fc\u00dfe");
    }
    // The end token is stored as an entry itself, so the shortest list has size one and not zero.
    auto endOnly = load({writer::endToken()});
    EXPECT_EQ(endOnly->tokens.size(), 1u);
}

// Each payload is shorter than its class reads: 2 of 4 bytes for the integer, 4 of 8 for the real,
// 4 of 6 for the alterable value, and a string without its closing zero. The end token still
// follows in the data, so the limit that throws is the token's own size and not the end of the
// file.
TEST(Tokens, AShortPayloadIsADataError) {
    for (const auto& t :
         {writer::token(code(0, SYS), {1, 2}), writer::token(code(23, SYS), {1, 2, 3, 4}),
          writer::token(code(24, SYS), {0, 0, 0, 0}), writer::token(code(16, OBJ_SPR), {1, 0, 2, 0}),
          writer::token(code(3, SYS), {'a', 'b'})}) {
        SCOPED_TRACE(t.code);
        // The record is built here and not by load, since load expects the whole record to be
        // consumed and this one stops half way.
        writer::ByteWriter w;
        writer::writeParam(w, writer::param(22, writer::ExpressionDesc{0, {t, writer::endToken()}}));
        eventtest::Reader r(w.take());
        EXPECT_THROW(CParam::create(r.file, r.bytes.size()), DataError);
    }
}

// Loads the tokens and evaluates them at once. The parameter is destroyed on return, so the result
// is handed back by value. The list must close with an end token, which the caller adds.
CValue evaluate(World& w, const std::vector<TokenDesc>& tokens) {
    auto p = load(tokens);
    return w.run.evaluator->get_EventExpressionAny(p.get());
}

// Sets up globals and objects once, then evaluates each token alone and checks the type as well as
// the value. Cases without an object, without alterable values or with an index out of range must
// still write a value of the right type.
TEST(Tokens, ValuesInTheResultSlot) {
    World w;
    w.app->setGlobalValueIntAt(3, 44);
    w.app->setGlobalValueDoubleAt(4, 2.5);
    w.app->setGlobalStringAt(2, u"name");
    // Index 2000 lies beyond the list, so this writes the shared value that the token for global
    // 2000 reads back below.
    w.app->getGlobalValueAt(2000).forceInt(-6);
    w.prog.rhCurParam0 = 1234;
    // The definitions take the places 0, 1 and 2 in the order they are made, and the object tokens
    // in the table use these places as their list reference. The second gets no object, and the
    // third gets one without alterable values.
    const int a = w.definition(10, OBJ_SPR);
    const int empty = w.definition(11, OBJ_SPR);
    (void)empty;
    const int noValues = w.definition(12, OBJ_SPR);
    CObject* o = w.object(a);
    o->rov = std::make_unique<CRVal>();
    o->rov->getValue(2).forceDouble(0.25);
    o->rov->setString(1, u"alter");
    w.object(noValues);
    w.assemble();

    struct Case {
        const char* name;
        std::vector<TokenDesc> tokens;
        int type;
        double number;
        std::u16string text;
    } cases[] = {
        {"integer", {writer::longToken(5)}, CValue::TYPE_INT, 5, u""},
        {"real", {writer::doubleToken(-0.75)}, CValue::TYPE_DOUBLE, -0.75, u""},
        {"string", {writer::stringToken(u"abc", false)}, CValue::TYPE_STRING, 0, u"abc"},
        {"zero", {writer::token(code(60, SYS), {})}, CValue::TYPE_INT, 0, u""},
        {"empty", {writer::token(code(61, SYS), {})}, CValue::TYPE_STRING, 0, u""},
        {"global int", {writer::globalToken(code(24, SYS), 3)}, CValue::TYPE_INT, 44, u""},
        {"global real", {writer::globalToken(code(24, SYS), 4)}, CValue::TYPE_DOUBLE, 2.5, u""},
        {"global beyond 1000 is the shared one",
         {writer::globalToken(code(24, SYS), 2000)},
         CValue::TYPE_INT,
         -6,
         u""},
        {"global string", {writer::globalToken(code(50, SYS), 2)}, CValue::TYPE_STRING, 0, u"name"},
        {"global string beyond 1000",
         {writer::globalToken(code(50, SYS), 1001)},
         CValue::TYPE_STRING,
         0,
         u""},
        {"event parameter", {writer::token(code(5, -4), {})}, CValue::TYPE_INT, 1234, u""},
        {"alterable value",
         {writer::objectToken(code(16, OBJ_SPR), 10, 0, 2)},
         CValue::TYPE_DOUBLE,
         0.25,
         u""},
        {"alterable value made as 0",
         {writer::objectToken(code(16, OBJ_SPR), 10, 0, 30)},
         CValue::TYPE_INT,
         0,
         u""},
        {"alterable string",
         {writer::objectToken(code(19, OBJ_SPR), 10, 0, 1)},
         CValue::TYPE_STRING,
         0,
         u"alter"},
        {"alterable string 10",
         {writer::objectToken(code(19, OBJ_SPR), 10, 0, 10)},
         CValue::TYPE_STRING,
         0,
         u""},
        {"no object", {writer::objectToken(code(16, OBJ_SPR), 11, 1, 2)}, CValue::TYPE_INT, 0, u""},
        // A player token keeps the reference it was loaded with.
        {"a player token's reference beyond the definitions",
         {writer::objectToken(code(16, OBJ_PLAYER), 10, 57, 2)},
         CValue::TYPE_INT,
         0,
         u""},
        {"a player token's reference to a definition",
         {writer::objectToken(code(16, OBJ_PLAYER), 10, 0, 2)},
         CValue::TYPE_DOUBLE,
         0.25,
         u""},
        {"no alterable values", {writer::objectToken(code(16, OBJ_SPR), 12, 2, 2)}, CValue::TYPE_INT, 0, u""},
        {"no object, string",
         {writer::objectToken(code(19, OBJ_SPR), 11, 1, 2)},
         CValue::TYPE_STRING,
         0,
         u""},
        {"mass", {writer::objectToken(code(42, OBJ_SPR), 10, 0, std::nullopt)}, CValue::TYPE_DOUBLE, 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and hold a single token each, so the end token is added to a copy.
        auto tokens = c.tokens;
        tokens.push_back(writer::endToken());
        const CValue v = evaluate(w, tokens);
        EXPECT_EQ(v.getType(), c.type);
        // Numbers are compared as reals whatever their type, so 44 matches 44.0; the type check
        // above is what tells an integer result from a real one.
        if (c.type == CValue::TYPE_STRING)
            EXPECT_EQ(v.getString(), c.text);
        else
            EXPECT_DOUBLE_EQ(v.getDouble(), c.number);
    }
}

// An index token reads its argument and steps over its closing token,
// whether or not its object or its value exists.
TEST(Tokens, IndexTokensConsumeTheirArgument) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* o = w.object(a);
    o->rov = std::make_unique<CRVal>();
    o->rov->getValue(3).forceInt(33);
    o->rov->setString(4, u"four");
    w.assemble();
    // Number 20 of kind 0 has no class, so the closing token loads as a null entry. The index
    // token has to step over it, since there is no object there to evaluate.
    const TokenDesc close = writer::token(20 << 16, {});
    struct Case {
        const char* name;
        int number, oi, index;
        int type;
        int32_t asInt;
        std::u16string text;
    } cases[] = {
        {"value 3", 30, 10, 3, CValue::TYPE_INT, 33, u""},
        {"value 26 of 26", 30, 10, 26, CValue::TYPE_INT, 0, u""},
        {"value -1", 30, 10, -1, CValue::TYPE_INT, 0, u""},
        {"value of no object", 30, 99, 3, CValue::TYPE_INT, 0, u""},
        {"string 4", 31, 10, 4, CValue::TYPE_STRING, 0, u"four"},
        {"string 10", 31, 10, 10, CValue::TYPE_STRING, 0, u""},
        {"string -1", 31, 10, -1, CValue::TYPE_STRING, 0, u""},
    };
    // Index 3 and index 4 hold values set above. Index 26 is the first one past the 26 values, and
    // -1 lies below the range; both give the empty result of the token's type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = load({writer::objectToken(code(c.number, OBJ_SPR), c.oi, 0, std::nullopt),
                       writer::longToken(c.index), close, writer::endToken()});
        w.prog.prepareProgram();
        // The reference as the assembly would resolve it.
        static_cast<CExpOi&>(*p->tokens[0]).oiList = w.prog.get_OiListOffset(c.oi, OBJ_SPR);
        const CValue v = w.run.evaluator->get_EventExpressionAny(p.get());
        EXPECT_EQ(v.getType(), c.type);
        // Both readings are checked in each case: a string result reads as the integer 0, and a
        // number reads as empty text.
        EXPECT_EQ(v.getInt(), c.asInt);
        EXPECT_EQ(v.getString(), c.text);
        // The entries are the index token, its argument, the closing token and the end token, so
        // the evaluator must stop at place 3 even when the object or the value was not found.
        EXPECT_EQ(w.run.evaluator->rh4CurToken, 3);
    }
}

// With the first two effects the coefficient is 255 less the top byte of the parameter: 0x40 is 64
// and gives 191, 0x10 is 16 and gives 239. With the others it is twice the parameter, 32 giving 64
// and 5 giving 10, and -1 gives 0.
TEST(Tokens, FrameAlphaCoefficient) {
    struct Case {
        int32_t effect, param, alpha;
    } cases[] = {
        {CRSpr::BOP_RGBAFILTER, 0x40FFFFFF, 191},
        {13, 0x10000000, 239},
        {CRSpr::BOP_BLEND, 32, 64},
        {CRSpr::BOP_COPY, -1, 0},
        {CRSpr::BOP_ADD, 5, 10},
    };
    World w;
    for (const auto& c : cases) {
        w.app->effect = c.effect;
        w.app->effectParam = c.param;
        // The effect and its parameter are read when the token is evaluated, so they are set on
        // the application before this call.
        EXPECT_EQ(evaluate(w, {writer::token(code(16, OBJ_GAME), {}), writer::endToken()}).getInt(), c.alpha)
            << c.effect << " " << c.param;
    }
}

} // namespace
