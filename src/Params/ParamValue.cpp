/*
 * Reads an event's parameters by position and turns either of two stored forms into an int. Every
 * lookup goes through at, which yields null past the end, and then through a checked cast, so a
 * missing or mismatched parameter gives false or 0. Each has-test follows the same branches as its
 * reader, so the two must change together.
 */
#include "Params/ParamValue.h"

#include "Events/CEvent.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_TIME.h"
#include "RunLoop/CRun.h"

namespace paramvalue {

namespace {
constexpr int PARAM_ANIMATION = 10;
} // namespace

CParam* at(const CEvent& e, size_t index) {
    return index < e.evtParams.size() ? e.evtParams[index].get() : nullptr;
}

CParamExpression* expression(const CEvent& e, size_t index) {
    return dynamic_cast<CParamExpression*>(at(e, index));
}

bool hasTime(const CEvent& e, size_t index) {
    const CParam* p = at(e, index);
    if (p == nullptr) return false;
    // An expression under another code falls through to the PARAM_TIME cast and is refused there.
    if (p->code == CParam::PARAM_EXPRESSIONNUM) return expression(e, index) != nullptr;
    return dynamic_cast<const PARAM_TIME*>(p) != nullptr;
}

int time(CRun* rhPtr, const CEvent& e, size_t index) {
    CParam* p = at(e, index);
    if (p == nullptr) return 0;
    if (p->code == CParam::PARAM_EXPRESSIONNUM) {
        CParamExpression* x = expression(e, index);
        return x != nullptr ? rhPtr->evaluator->get_EventExpressionInt(x) : 0;
    }
    const auto* t = dynamic_cast<const PARAM_TIME*>(p);
    return t != nullptr ? t->timer : 0;
}

bool hasShortOrExpression(const CEvent& e, size_t index) {
    const CParam* p = at(e, index);
    if (p == nullptr) return false;
    if (p->code == PARAM_ANIMATION) return dynamic_cast<const PARAM_SHORT*>(p) != nullptr;
    // For any code but 10 an expression is required, and unlike for a time, its own code does not
    // matter.
    return expression(e, index) != nullptr;
}

int shortOrExpression(CRun* rhPtr, const CEvent& e, size_t index) {
    CParam* p = at(e, index);
    if (p == nullptr) return 0;
    if (p->code == PARAM_ANIMATION) {
        const auto* s = dynamic_cast<const PARAM_SHORT*>(p);
        return s != nullptr ? s->value : 0;
    }
    CParamExpression* x = expression(e, index);
    return x != nullptr ? rhPtr->evaluator->get_EventExpressionInt(x) : 0;
}

} // namespace paramvalue
