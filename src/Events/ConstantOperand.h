// Reading the constant operand that some conditions and actions take out of
// their parameters at load time, so they evaluate no expression when they
// run: a value number from a 16-bit parameter and the constant of an
// expression's first token.
#pragma once

#include <cstddef>
#include <optional>

#include "Events/CEvent.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_SHORT.h"

namespace constant {

// value of parameter index when it is a 16-bit parameter.
inline std::optional<int> shortValue(const CEvent& e, size_t index) {
    if (index >= e.evtParams.size()) return std::nullopt;
    const auto* p = dynamic_cast<const PARAM_SHORT*>(e.evtParams[index].get());
    if (p == nullptr) return std::nullopt;
    return p->value;
}

// The expression parameter at index, or null.
inline const CParamExpression* expression(const CEvent& e, size_t index) {
    if (index >= e.evtParams.size()) return nullptr;
    return dynamic_cast<const CParamExpression*>(e.evtParams[index].get());
}

// The first token of expression parameter index when it is a Token (a
// constant's class), or null.
template <class Token> const Token* firstToken(const CEvent& e, size_t index) {
    const CParamExpression* exp = expression(e, index);
    if (exp == nullptr || exp->tokens.empty()) return nullptr;
    return dynamic_cast<const Token*>(exp->tokens[0].get());
}

} // namespace constant
