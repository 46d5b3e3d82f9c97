// A global value compared with a real constant (OBJ_SYSTEM conditions -34
// to -39), like the integer comparisons: an int global value is compared as
// a real, a string one is false whatever the comparison.
#pragma once

#include "Application/CRunApp.h"
#include "Conditions/CCnd.h"
#include "Events/ConstantOperand.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/EXP_DOUBLE.h"
#include "RunLoop/CRun.h"

template <int COMPARISON> class CND_COMPAREGDBL : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject*) override { return eva2(rhPtr); }
    bool eva2(CRun* rhPtr) override {
        return CExpressionEvaluator::compareToDouble(rhPtr->rhApp->getGlobalValueAt(num), value, COMPARISON);
    }
    // Parameter 0: the value number; parameter 1: an expression whose first
    // token, a real constant, is the operand.
    bool specialise() override {
        const auto n = constant::shortValue(*this, 0);
        const auto* c = constant::firstToken<EXP_DOUBLE>(*this, 1);
        if (!n || c == nullptr) return false;
        num = *n;
        value = c->value;
        return true;
    }

    int num = 0;
    double value = 0;
};

using CND_COMPAREGDBL_EQ = CND_COMPAREGDBL<0>;
using CND_COMPAREGDBL_NE = CND_COMPAREGDBL<1>;
using CND_COMPAREGDBL_LE = CND_COMPAREGDBL<2>;
using CND_COMPAREGDBL_LT = CND_COMPAREGDBL<3>;
using CND_COMPAREGDBL_GE = CND_COMPAREGDBL<4>;
using CND_COMPAREGDBL_GT = CND_COMPAREGDBL<5>;
