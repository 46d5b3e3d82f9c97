/*
 * Reads an event's parameters by index and turns them into plain values. Each lookup starts in at,
 * which gives null outside the list, and a dynamic_cast then treats a parameter of another class
 * as absent. Expressions are run by the evaluator of rh, so those calls move its token cursor.
 */
#include "Events/ExtensionParams.h"

#include "Events/CEvent.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_COLOUR.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_KEY.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_TIME.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"
#include "Expressions/CValue.h"

namespace extparams {

namespace {

CParamExpression* expressionAt(const CEvent& event, int i) {
    return dynamic_cast<CParamExpression*>(at(event, i));
}

// Parameter code of PARAM_TIME, PARAM_SHORT holding an animation,
// PARAM_INT holding a direction, PARAM_COLOUR.
constexpr int CODE_TIME = 2;
constexpr int CODE_ANIMATION = 10;
constexpr int CODE_NEWDIRECTION = 29;
constexpr int CODE_COLOUR = 24;

}  // namespace

// The event keeps ownership of the parameter.
CParam* at(const CEvent& event, int i) {
    if (i < 0 || static_cast<size_t>(i) >= event.evtParams.size()) return nullptr;
    return event.evtParams[static_cast<size_t>(i)].get();
}

int32_t expressionInt(CRun* rh, const CEvent& event, int i) {
    CParamExpression* p = expressionAt(event, i);
    return p != nullptr ? rh->evaluator->get_EventExpressionInt(p) : 0;
}

std::u16string expressionString(CRun* rh, const CEvent& event, int i) {
    CParamExpression* p = expressionAt(event, i);
    return p != nullptr ? rh->evaluator->get_EventExpressionString(p) : std::u16string();
}

CValue expressionAny(CRun* rh, const CEvent& event, int i) {
    CParamExpression* p = expressionAt(event, i);
    return p != nullptr ? rh->evaluator->get_EventExpressionAny(p) : CValue(0);
}

namespace {
// The field of a parameter of that code and class, else an int expression.
template <class Param, class Field>
int32_t storedOrExpression(CRun* rh, const CEvent& event, int i, int code, Field Param::*field) {
    // Code and class must both match before the field is read. A PARAM_SHORT under another code
    // than the one asked for goes on to expressionInt, which gives 0 unless the parameter is an
    // expression.
    CParam* p = at(event, i);
    if (p != nullptr && p->code == code)
        if (auto* stored = dynamic_cast<Param*>(p)) return stored->*field;
    return expressionInt(rh, event, i);
}
}  // namespace

int32_t time(CRun* rh, const CEvent& event, int i) {
    return storedOrExpression(rh, event, i, CODE_TIME, &PARAM_TIME::timer);
}

int32_t animation(CRun* rh, const CEvent& event, int i) {
    return storedOrExpression(rh, event, i, CODE_ANIMATION, &PARAM_SHORT::value);
}

int32_t newDirection(CRun* rh, const CEvent& event, int i) {
    return storedOrExpression(rh, event, i, CODE_NEWDIRECTION, &PARAM_INT::value);
}

int32_t colour(CRun* rh, const CEvent& event, int i) {
    CParam* p = at(event, i);
    if (p != nullptr && p->code == CODE_COLOUR)
        if (auto* c = dynamic_cast<PARAM_COLOUR*>(p)) return c->color;
    // Only the computed value is swapped, so 0x0000FF from an expression comes out as 0xFF0000; a
    // stored colour has already been returned as it is.
    return CServices::swapRGB(expressionInt(rh, event, i));
}

int shortValue(const CEvent& event, int i) {
    auto* s = dynamic_cast<PARAM_SHORT*>(at(event, i));
    // The mask drops the sign: a stored -1 reads as 65535 here, while animation returns the same
    // field with its sign.
    return s != nullptr ? s->value & 0xFFFF : 0;
}

int key(const CEvent& event, int i) {
    auto* k = dynamic_cast<PARAM_KEY*>(at(event, i));
    return k != nullptr ? k->key : 0;
}

}  // namespace extparams
