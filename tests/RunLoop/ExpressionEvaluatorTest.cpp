// The run header's expression evaluator: operands and operators by
// priority over the two stacks, the typed readings, the comparisons by
// comparison code and the direction of a slope.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "../Application/AppFixture.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_EXTVARBYINDEX.h"
#include "Expressions/EXP_LONG.h"
#include "Expressions/EXP_STRING.h"
#include "Params/PARAM_EXPRESSION.h"
#include "RunLoop/CRun.h"

namespace {

// Operators are tokens of kind 0 with numbers 1 to 19; the program carries
// none, so these stand in: a higher code binds tighter.
class TestOperator : public CExp {
public:
    // The number fills the upper 16 bits and the lower 16 stay 0, the kind of an operator. Number
    // 6 gives 0x60000 and number 2 gives 0x20000, so comparing whole codes compares priorities.
    TestOperator(int number, std::function<void(CValue&, CValue&)> apply) : apply_(std::move(apply)) {
        code = number << 16;
    }
    // The left operand is the current result and takes the outcome in place; the right one waits
    // in the slot above. For 10 - 4, a holds 10 and b holds 4, and a.sub(b) leaves 6 in a for the
    // next operator.
    void evaluate(CRun* rhPtr) override {
        apply_(rhPtr->evaluator->getCurrentResult(), rhPtr->evaluator->getNextResult());
    }

private:
    std::function<void(CValue&, CValue&)> apply_;
};

// The type of the literal picks the alternative, so {0} is an int token and {0.0} a real one; the
// two division by zero cases depend on that difference.
struct Tok {
    std::variant<int, double, std::u16string, char> v; // char: an operator, '?': a token without a class
};

std::unique_ptr<CExp> makeToken(const Tok& t) {
    if (const int* i = std::get_if<int>(&t.v)) {
        auto e = std::make_unique<EXP_LONG>();
        // Constants carry 0xFFFF in the lower half, which is -1 as a signed 16-bit kind and so
        // never reads as an operator's 0. The upper half tells them apart: 0 here, 23 for a real,
        // 3 for a string.
        e->code = 0xFFFF;
        e->value = *i;
        return e;
    }
    if (const double* d = std::get_if<double>(&t.v)) {
        auto e = std::make_unique<EXP_DOUBLE>();
        e->code = (23 << 16) | 0xFFFF;
        e->value = *d;
        return e;
    }
    if (const auto* s = std::get_if<std::u16string>(&t.v)) {
        auto e = std::make_unique<EXP_STRING>();
        e->code = (3 << 16) | 0xFFFF;
        e->string = *s;
        return e;
    }
    switch (std::get<char>(t.v)) {
    case '+': // 2: lowest
        return std::make_unique<TestOperator>(2, [](CValue& a, CValue& b) { a.add(b); });
    case '-': // 2, the same level as +
        return std::make_unique<TestOperator>(2, [](CValue& a, CValue& b) { a.sub(b); });
    case '*': // 6
        return std::make_unique<TestOperator>(6, [](CValue& a, CValue& b) { a.mul(b); });
    case '/': // 6
        return std::make_unique<TestOperator>(6, [](CValue& a, CValue& b) { a.div(b); });
    case '^': // 10: above the others
        return std::make_unique<TestOperator>(10, [](CValue& a, CValue& b) { a.pow(b); });
    // A '?' lands here and puts a null pointer into the token list. The walk has to step over it
    // as an operand worth 0, which makes ? + 4 come out as 4.
    default:
        return nullptr;
    }
}

PARAM_EXPRESSION expression(const std::vector<Tok>& tokens) {
    PARAM_EXPRESSION p;
    p.code = 22;
    for (const auto& t : tokens)
        p.tokens.push_back(makeToken(t));
    // The closing token stops the walk, so the list is one longer than the input: 2 + 3 * 4 has
    // five entries and its end token sits at index 5.
    p.tokens.push_back(std::make_unique<EXP_END>());
    return p;
}

// The order of the members matters: run is built from a pointer into app, so app has to be
// constructed first and, destruction being in reverse, outlives it.
struct Fixture {
    Fixture() : app(apptest::loadApp(writer::AppDesc{})), run(app.app.get(), nullptr) {}
    apptest::LoadedApp app;
    CRun run;
};

TEST(ExpressionEvaluator, OperandsAndOperatorsByPriority) {
    struct Case {
        const char* name;
        std::vector<Tok> tokens;
        int type;
        // Read only when type is not a string, as text is read only when it is; the other field is
        // then a mere filler. A double holds every 32-bit int exactly, -2147483648 included.
        double number;
        std::u16string text;
    } cases[] = {
        {"one constant", {{5}}, CValue::TYPE_INT, 5, u""},
        {"higher first: 2 + 3 * 4", {{2}, {'+'}, {3}, {'*'}, {4}}, CValue::TYPE_INT, 14, u""},
        {"higher first: 2 * 3 + 4", {{2}, {'*'}, {3}, {'+'}, {4}}, CValue::TYPE_INT, 10, u""},
        {"equal left to right: 10 - 4 - 3", {{10}, {'-'}, {4}, {'-'}, {3}}, CValue::TYPE_INT, 3, u""},
        {"equal left to right: 20 / 5 * 2", {{20}, {'/'}, {5}, {'*'}, {2}}, CValue::TYPE_INT, 8, u""},
        {"three levels: 1 + 2 * 3 ^ 2",
         {{1}, {'+'}, {2}, {'*'}, {3}, {'^'}, {2}},
         CValue::TYPE_DOUBLE,
         19,
         u""},
        {"int division truncates", {{7}, {'/'}, {2}}, CValue::TYPE_INT, 3, u""},
        {"int division by zero", {{7}, {'/'}, {0}}, CValue::TYPE_INT, 0, u""},
        {"real division by zero", {{7.5}, {'/'}, {0.0}}, CValue::TYPE_DOUBLE, 0, u""},
        {"int with real makes a real", {{1}, {'+'}, {2.5}}, CValue::TYPE_DOUBLE, 3.5, u""},
        {"real with int", {{2.5}, {'*'}, {2}}, CValue::TYPE_DOUBLE, 5, u""},
        {"strings join", {{u"ab"}, {'+'}, {u"cd"}}, CValue::TYPE_STRING, 0, u"abcd"},
        {"a number joins a string as nothing", {{u"ab"}, {'+'}, {1}}, CValue::TYPE_STRING, 0, u"ab"},
        {"a string counts 0 with a number", {{1}, {'+'}, {u"ab"}}, CValue::TYPE_INT, 1, u""},
        {"a token without a class is 0", {{'?'}, {'+'}, {4}}, CValue::TYPE_INT, 4, u""},
        {"int wraps", {{2147483647}, {'+'}, {1}}, CValue::TYPE_INT, -2147483648.0, u""},
    };
    // One evaluator serves all the cases, so a slot left occupied by one of them would carry over
    // into the next.
    Fixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PARAM_EXPRESSION p = expression(c.tokens);
        const CValue v = f.run.evaluator->get_EventExpressionAny(&p);
        EXPECT_EQ(v.getType(), c.type);
        if (c.type == CValue::TYPE_STRING)
            EXPECT_EQ(v.getString(), c.text);
        else
            EXPECT_DOUBLE_EQ(v.getDouble(), c.number);
        // The stacks are back at the bottom, the walk on the end token.
        EXPECT_EQ(f.run.evaluator->rh4PosPile, 0);
        EXPECT_EQ(f.run.evaluator->rh4CurToken, static_cast<int>(p.tokens.size()) - 1);
    }
}

TEST(ExpressionEvaluator, TypedReadings) {
    // Each token is read in all three ways from the same parameter, so each reading has to start
    // again at the first token. Reals lose their fraction toward zero, 2.9 to 2 and -2.9 to -2,
    // and nothing converts between numbers and strings: "12" reads as 0, and 5 as an empty string.
    struct Case {
        Tok token;
        int32_t asInt;
        double asDouble;
        std::u16string asString;
    } cases[] = {
        {{5}, 5, 5.0, u""},       {{2.9}, 2, 2.9, u""}, {{-2.9}, -2, -2.9, u""},
        {{u"12"}, 0, 0.0, u"12"}, {{0}, 0, 0.0, u""},
    };
    Fixture f;
    for (const auto& c : cases) {
        PARAM_EXPRESSION p = expression({c.token});
        EXPECT_EQ(f.run.evaluator->get_EventExpressionInt(&p), c.asInt);
        EXPECT_DOUBLE_EQ(f.run.evaluator->get_EventExpressionDouble(&p), c.asDouble);
        EXPECT_EQ(f.run.evaluator->get_EventExpressionString(&p), c.asString);
    }
    // The slot is reused; a copy stays.
    PARAM_EXPRESSION five = expression({{5}});
    PARAM_EXPRESSION six = expression({{6}});
    const CValue copy = f.run.evaluator->get_EventExpressionAny(&five);
    // A reference, unlike copy, so the 6 of the next evaluation shows through it. Code that needs
    // two results at once has to copy the first before it evaluates the second.
    CValue& slot = f.run.evaluator->getExpression();
    f.run.evaluator->get_EventExpressionAny(&six);
    EXPECT_EQ(copy.getInt(), 5);
    EXPECT_EQ(slot.getInt(), 6);
}

TEST(ExpressionEvaluator, LowerCaseReadings) {
    Fixture f;
    PARAM_EXPRESSION p = expression({{u"MiXed \u00C9t\u00E9"}});
    EXPECT_EQ(f.run.evaluator->get_EventExpressionStringLowercase(&p), u"mixed \u00e9t\u00e9");
    // Kept by the token after its first use.
    static_cast<EXP_STRING&>(*p.tokens[0]).string = u"Other";
    // An answer of "other" would mean the token had been lowered again. A string changed after its
    // first lower-case reading therefore goes unnoticed by later ones.
    EXPECT_EQ(f.run.evaluator->get_EventExpressionStringLowercase(&p), u"mixed \u00e9t\u00e9");
    PARAM_EXPRESSION joined = expression({{u"AB"}, {'+'}, {u"Cd"}});
    EXPECT_EQ(f.run.evaluator->get_EventExpressionStringLowercase(&joined), u"abcd");
}

// The lower-case walk lowers every token as it goes, so an operator sees
// its operands lowered, not only the final string.
TEST(ExpressionEvaluator, LowerCaseWalkLowersEachToken) {
    Fixture f;
    PARAM_EXPRESSION p = expression({{u"Ab"}, {'+'}, {u"aB"}});
    // An operator that tells whether its operands are the same string.
    p.tokens[1] = std::make_unique<TestOperator>(2, [](CValue& a, CValue& b) {
        // "Ab" and "aB" are equal only once both are lowered. The answer is in capitals so that
        // the lowering of the operator's own result shows as well.
        a.forceString(a.getString() == b.getString() ? u"SAME" : u"DIFFERENT");
    });
    // The readings without Event in their name take no parameter: they go on from rh4CurToken in
    // rh4Tokens, so both are set by hand. The pointer refers to p's own list, which has to stay
    // alive meanwhile.
    f.run.evaluator->rh4Tokens = &p.tokens;
    f.run.evaluator->rh4CurToken = 0;
    EXPECT_EQ(f.run.evaluator->get_ExpressionStringLowercase(), u"same");
    // The first reading moved the index on, so it is wound back. The plain reading then finds the
    // strings in their original case, which shows that lowering left the tokens' own text alone.
    f.run.evaluator->rh4CurToken = 0;
    EXPECT_EQ(f.run.evaluator->get_ExpressionString(), u"DIFFERENT");
}

// Arguments nest as evaluations above the token's slot, however deep, and
// never overrun the 128 slots.
TEST(ExpressionEvaluator, NestedArgumentsStayInsideTheStacks) {
    // Depths 126 and 127 lie on either side of the limit, and 300 is far beyond it. Each depth
    // gets its own Fixture, so a walk cut short cannot disturb the next one.
    for (int depth : {1, 5, 126, 127, 300}) {
        SCOPED_TRACE(depth);
        Fixture f;
        PARAM_EXPRESSION p;
        // The list is depth index tokens, the constant 3, depth closing tokens and the end, 2 *
        // depth + 2 in all. Depth 5 gives 12 tokens with the end at index 11.
        for (int i = 0; i < depth; ++i) {
            auto t = std::make_unique<EXP_EXTVARBYINDEX>();
            t->code = (30 << 16) | 2;
            p.tokens.push_back(std::move(t));
        }
        p.tokens.push_back(makeToken({3}));
        // One closing token per index token: one whose code is no
        // operator's (kind 0, number 20).
        for (int i = 0; i < depth; ++i) {
            auto close = std::make_unique<CExp>();
            close->code = 20 << 16;
            p.tokens.push_back(std::move(close));
        }
        p.tokens.push_back(std::make_unique<EXP_END>());
        // No object: each index token answers 0 after reading its argument.
        EXPECT_EQ(f.run.evaluator->get_EventExpressionInt(&p), 0);
        EXPECT_EQ(f.run.evaluator->rh4PosPile, 0);
        // From 127 on, only the result and the emptied stack are promised, not the place where the
        // walk stops.
        if (depth < 127) {
            EXPECT_EQ(f.run.evaluator->rh4CurToken, static_cast<int>(p.tokens.size()) - 1);
        }
    }
}

TEST(ExpressionEvaluator, ComparisonCodes) {
    struct Case {
        CValue a;
        CValue b;
        // The rows spell out the codes: 0 equal, 1 different, 2 less or equal, 3 less, 4 greater
        // or equal, 5 greater. A string against a number fails them all, even "different".
        std::vector<bool> byCode; // codes 0 to 5
    };
    CValue three(3), four(4), threeReal, text;
    threeReal.forceDouble(3.0);
    text.forceString(u"3");
    const Case cases[] = {
        {three, four, {false, true, true, true, false, false}},
        {four, three, {false, true, false, false, true, true}},
        {three, three, {true, false, true, false, true, false}},
        {three, threeReal, {true, false, true, false, true, false}},
        {text, three, {false, false, false, false, false, false}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Codes -1 and 6 lie just outside the range and have to compare as false. The range test
        // comes first in expected, so byCode is never indexed with them.
        for (int code = -1; code <= 6; ++code) {
            CValue a = cases[i].a, b = cases[i].b;
            const bool expected = code >= 0 && code <= 5 && cases[i].byCode[static_cast<size_t>(code)];
            EXPECT_EQ(CExpressionEvaluator::compareTo(a, b, code), expected) << "compareTo code " << code;
            if (b.getType() == CValue::TYPE_INT) {
                EXPECT_EQ(CExpressionEvaluator::compareToInt(cases[i].a, b.getInt(), code), expected)
                    << "int code " << code;
            }
            EXPECT_EQ(CExpressionEvaluator::compareToDouble(cases[i].a, b.getDouble(), code),
                      b.getType() != CValue::TYPE_STRING && expected)
                << "real code " << code;
        }
    }
    EXPECT_TRUE(CExpressionEvaluator::compareTer(3, 3, 2));
    EXPECT_FALSE(CExpressionEvaluator::compareTer(3, 3, 3));
    EXPECT_FALSE(CExpressionEvaluator::compareTer(3, 3, 6));
    EXPECT_TRUE(CExpressionEvaluator::compareTer(2, 3, 1));
}

TEST(ExpressionEvaluator, DirectionOfASlope) {
    struct Case {
        // There are 32 directions counted counterclockwise from 0 at the right, with y growing
        // downward, so (0, -5) is 8, straight up. A step is 11.25 degrees: (10, 1) points about
        // 5.71 degrees below the right, just past the half step of 5.625, and gives 31, while
        // (100000, 1) rounds to 0. No slope at all answers 24.
        int dx, dy, dir;
    } cases[] = {{0, 0, 24}, {5, 0, 0},   {-5, 0, 16},  {0, -5, 8},  {1, 1, 28},
                 {1, -1, 4}, {-1, 1, 20}, {-1, -1, 12}, {10, 1, 31}, {100000, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CRun::get_DirFromPente(c.dx, c.dy), c.dir) << c.dx << ", " << c.dy;
}

} // namespace
