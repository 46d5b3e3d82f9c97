// A global value compared with an integer constant (OBJ_SYSTEM conditions
// -28 to -33). The value number and the constant are taken from the
// parameters at load time; the class fixes the comparison. An int global
// value compares as ints, a real one with the constant as a real, a string
// one is false whatever the comparison.
#pragma once

#include <cstdint>

#include "Application/CRunApp.h"
#include "Conditions/CCnd.h"
#include "Events/ConstantOperand.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_LONG.h"
#include "RunLoop/CRun.h"

template <int COMPARISON> class CND_COMPAREGINT : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject*) override { return eva2(rhPtr); }
    bool eva2(CRun* rhPtr) override {
        return CExpressionEvaluator::compareToInt(rhPtr->rhApp->getGlobalValueAt(num), value, COMPARISON);
    }
    // Parameter 0: the value number; parameter 1: an expression whose first
    // token, an integer constant, is the operand.
    bool specialise() override {
        const auto n = constant::shortValue(*this, 0);
        const auto* c = constant::firstToken<EXP_LONG>(*this, 1);
        if (!n || c == nullptr) return false;
        num = *n;
        value = c->value;
        return true;
    }

    int num = 0;
    int32_t value = 0;
};

using CND_COMPAREGINT_EQ = CND_COMPAREGINT<0>;
using CND_COMPAREGINT_NE = CND_COMPAREGINT<1>;
using CND_COMPAREGINT_LE = CND_COMPAREGINT<2>;
using CND_COMPAREGINT_LT = CND_COMPAREGINT<3>;
using CND_COMPAREGINT_GE = CND_COMPAREGINT<4>;
using CND_COMPAREGINT_GT = CND_COMPAREGINT<5>;
