// The base of the global-value actions whose operand is a constant: the
// value number (parameter 0) and the constant, the first token of the
// expression of parameter 1, are taken at load time, so the action
// evaluates nothing when it runs.
#pragma once

#include "Actions/CAct.h"
#include "Events/ConstantOperand.h"

template <class Token>
class CActGlobalConstant : public CAct {
public:
    bool specialise() override {
        const auto n = constant::shortValue(*this, 0);
        const auto* c = constant::firstToken<Token>(*this, 1);
        if (!n || c == nullptr) return false;
        num = *n;
        value = c->value;
        return true;
    }

    int num = 0;
    decltype(Token::value) value{};
};
