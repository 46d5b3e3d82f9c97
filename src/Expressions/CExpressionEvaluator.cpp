/*
 * Computes an expression's value from its token list with two stacks under one index, rh4PosPile:
 * results and pending operators. The walk alternates operands and operators, holds an operator
 * back while a higher one follows, and ends at the first token that is no operator. The value is
 * left one slot above the starting index and the index returns to its start, so a token can
 * evaluate an inner expression during its own turn. The get_EventExpression methods set the list
 * and cursor before a walk; the get_Expression methods continue from them.
 */
#include "Expressions/CExpressionEvaluator.h"

#include "Events/EventCodes.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_STRING.h"
#include "Params/CParamExpression.h"
#include "Services/CServices.h"
#include "Services/Directions32.h"

namespace {

// Tests the range of the code, not its kind, so ask it only about a token standing where an
// operator may. A null token is no operator and so ends the expression.
bool isOperator(const CExp* token) {
    return token != nullptr && token->code > 0 && token->code < codes::CODE_OPERATORS_END;
}

} // namespace

CExpressionEvaluator::CExpressionEvaluator(CRun* run) : rhPtr(run) {}

CExpressionEvaluator::~CExpressionEvaluator() = default;

void CExpressionEvaluator::allocStacks() {
    // Given their full size at once, because the walk hands out references to slots and growing
    // the stack would leave them dangling.
    rh4Results.assign(MAX_INTERMEDIATERESULTS, CValue(0));
    rh4Operators.assign(MAX_INTERMEDIATERESULTS, nullptr);
    rh4OpeNull = std::make_unique<CExp>();
}

void CExpressionEvaluator::freeStacks() {
    rh4Results.clear();
    // Holds borrowed pointers, to tokens and to rh4OpeNull, so it is emptied before rh4OpeNull is
    // destroyed.
    rh4Operators.clear();
    rh4OpeNull.reset();
}

CValue& CExpressionEvaluator::getCurrentResult() {
    return rh4Results[static_cast<size_t>(rh4PosPile)];
}

CValue& CExpressionEvaluator::getPreviousResult() {
    return rh4Results[static_cast<size_t>(rh4PosPile - 1)];
}

// An operator runs with its left operand in the current slot; this is its right one.
CValue& CExpressionEvaluator::getNextResult() {
    return rh4Results[static_cast<size_t>(rh4PosPile + 1)];
}

CValue& CExpressionEvaluator::getExpression() {
    return walkExpression(false);
}

CValue& CExpressionEvaluator::walkExpression(bool lowercase) {
    // Evaluations normally run between allocRunHeader and freeRunHeader;
    // outside them the stacks are made on demand rather than overrun.
    if (rh4Results.size() < static_cast<size_t>(MAX_INTERMEDIATERESULTS)) {
        rh4Results.assign(MAX_INTERMEDIATERESULTS, CValue(0));
        rh4Operators.assign(MAX_INTERMEDIATERESULTS, nullptr);
    }
    if (!rh4OpeNull) rh4OpeNull = std::make_unique<EXP_END>();

    const size_t nTokens = rh4Tokens ? rh4Tokens->size() : 0;
    auto tokenAt = [&](int i) -> CExp* {
        return i >= 0 && static_cast<size_t>(i) < nTokens ? (*rh4Tokens)[static_cast<size_t>(i)].get()
                                                          : nullptr;
    };
    // The last slot an operand may take: the result stack holds 128 values.
    const int lastSlot = MAX_INTERMEDIATERESULTS - 1;

    const int base = rh4PosPile;
    // From 126 the first operand still fits in slot 127; from 127 there is no room, so the last
    // slot is returned as it stands and no token is read.
    if (base >= lastSlot) return rh4Results[static_cast<size_t>(lastSlot)];
    // Code 0 is below every operator's code, so the first operator is pushed and the walk never
    // combines below base.
    rh4Operators[static_cast<size_t>(base)] = rh4OpeNull.get();

    // Evaluates the operand at rh4CurToken into the next slot and steps past
    // it. A token without a class counts as the int 0.
    // The lower-case walk reads every token, operators too, through its
    // lower-case reading.
    auto evaluate = [&](CExp* token) {
        if (lowercase)
            evaluateAsLowercase(token);
        else
            token->evaluate(rhPtr);
    };
    auto operand = [&] {
        ++rh4PosPile;
        bOperande = true;
        if (CExp* token = tokenAt(rh4CurToken))
            evaluate(token);
        else
            getCurrentResult().forceInt(0);
        bOperande = false;
        // Stepping comes after the evaluation: a token that walks its own arguments moves the
        // cursor, and this step goes on from where it stopped.
        ++rh4CurToken;
    };

    operand();
    for (;;) {
        CExp* t = tokenAt(rh4CurToken);
        // A full stack ends the expression where it stands.
        if (isOperator(t) && rh4PosPile < lastSlot) {
            // The higher code binds tighter. In a, operator 2, b, operator 6, c, the 6 is pushed
            // above the 2 and combines b and c first. With the operators exchanged, a and b are
            // combined first, and the waiting 2 is then compared again with the one below. Equal
            // codes combine left to right.
            if (t->code > rh4Operators[static_cast<size_t>(rh4PosPile - 1)]->code) {
                rh4Operators[static_cast<size_t>(rh4PosPile)] = t;
                ++rh4CurToken;
                operand();
            } else {
                --rh4PosPile;
                evaluate(rh4Operators[static_cast<size_t>(rh4PosPile)]);
            }
            continue;
        }
        --rh4PosPile;
        // The cursor stays on the token that ended the walk, for the caller to deal with.
        if (rh4PosPile == base) return rh4Results[static_cast<size_t>(base + 1)];
        evaluate(rh4Operators[static_cast<size_t>(rh4PosPile)]);
    }
}

int32_t CExpressionEvaluator::get_ExpressionInt() {
    return getExpression().getInt();
}

double CExpressionEvaluator::get_ExpressionDouble() {
    return getExpression().getDouble();
}

// The reference is into the result stack; the next evaluation may overwrite it.
const std::u16string& CExpressionEvaluator::get_ExpressionString() {
    return getExpression().getString();
}

CValue CExpressionEvaluator::get_ExpressionAny() {
    CValue copy;
    copy.forceValue(getExpression());
    return copy;
}

std::u16string CExpressionEvaluator::get_ExpressionStringLowercase() {
    return walkExpression(true).getString();
}

int32_t CExpressionEvaluator::get_EventExpressionInt(CParamExpression* param) {
    // rh4PosPile is not reset, so this walk works above the values already on the stack. The
    // previous list and cursor are not put back afterwards.
    rh4Tokens = &param->tokens;
    rh4CurToken = 0;
    return get_ExpressionInt();
}

double CExpressionEvaluator::get_EventExpressionDouble(CParamExpression* param) {
    rh4Tokens = &param->tokens;
    rh4CurToken = 0;
    return get_ExpressionDouble();
}

std::u16string CExpressionEvaluator::get_EventExpressionString(CParamExpression* param) {
    rh4Tokens = &param->tokens;
    rh4CurToken = 0;
    return get_ExpressionString();
}

CValue CExpressionEvaluator::get_EventExpressionAny(CParamExpression* param) {
    rh4Tokens = &param->tokens;
    rh4CurToken = 0;
    return get_ExpressionAny();
}

std::u16string CExpressionEvaluator::get_EventExpressionStringLowercase(CParamExpression* param) {
    // A lone string constant and its end token need no walk, and the cursor stays untouched.
    // Longer expressions are evaluated first and lowered once, as a whole.
    if (param->tokens.size() == 2 && param->tokens[1] && param->tokens[1]->code == 0)
        if (auto* constant = dynamic_cast<EXP_STRING*>(param->tokens[0].get()))
            return constant->getLowercase();
    return CServices::toLower(get_EventExpressionString(param));
}

void CExpressionEvaluator::evaluateAsLowercase(CExp* token) {
    if (auto* constant = dynamic_cast<EXP_STRING*>(token)) {
        constant->evaluateAsLowercase(rhPtr);
        return;
    }
    token->evaluate(rhPtr);
    CValue& slot = getCurrentResult();
    // Numbers pass unchanged; only a string result is lowered.
    if (slot.getType() == CValue::TYPE_STRING) slot.forceString(CServices::toLower(slot.getString()));
}

// ---------------------------------------------------------------------------
// Comparisons

bool CExpressionEvaluator::compareTo(CValue& value, CValue& other, int comparaison) {
    // The numbering is that of compareTer, so lower stands at 2, the place of <=, and lowerThan at
    // 3, the place of <.
    switch (comparaison) {
    case 0:
        return value.equal(other);
    case 1:
        return value.notEqual(other);
    case 2:
        return value.lower(other);
    case 3:
        return value.lowerThan(other);
    case 4:
        return value.greater(other);
    case 5:
        return value.greaterThan(other);
    default:
        return false;
    }
}

bool CExpressionEvaluator::compareToInt(const CValue& value, int32_t other, int comparaison) {
    switch (comparaison) {
    case 0:
        return value.equalInt(other);
    case 1:
        return value.notEqualInt(other);
    case 2:
        return value.lowerInt(other);
    case 3:
        return value.lowerThanInt(other);
    case 4:
        return value.greaterInt(other);
    case 5:
        return value.greaterThanInt(other);
    default:
        return false;
    }
}

bool CExpressionEvaluator::compareToDouble(const CValue& value, double other, int comparaison) {
    switch (comparaison) {
    case 0:
        return value.equalDouble(other);
    case 1:
        return value.notEqualDouble(other);
    case 2:
        return value.lowerDouble(other);
    case 3:
        return value.lowerThanDouble(other);
    case 4:
        return value.greaterDouble(other);
    case 5:
        return value.greaterThanDouble(other);
    default:
        return false;
    }
}

bool CExpressionEvaluator::compareTer(int a, int b, int comparaison) {
    // Comparing 5 with 5 passes 0, 2 and 4 and fails 1, 3 and 5. A number outside 0 to 5 fails
    // whatever the operands.
    switch (comparaison) {
    case 0:
        return a == b;
    case 1:
        return a != b;
    case 2:
        return a <= b;
    case 3:
        return a < b;
    case 4:
        return a >= b;
    case 5:
        return a > b;
    default:
        return false;
    }
}
