/*
 * Passes a condition on to the extension object it concerns and offers that object typed access to
 * the condition's parameters. As a trigger, the raising object is asked directly; as a following
 * condition, AskExtension asks the selected ones through evaObject. HOF_TRUEEVENT on the object
 * tells the two cases apart while it answers.
 */
#include "Conditions/CCndExtension.h"

#include "Conditions/IEvaObject.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Events/ExtensionParams.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Extensions/CExtension.h"
#include "Params/CParamExpression.h"
#include "Params/PARAM_OBJECT.h"
#include "RunLoop/CRun.h"

// Undoes the numbering -(n + 81): number -83 gives 2.
int CCndExtension::extensionNumber() const {
    return -codes::number(evtCode) - codes::EXTENSION_BASE - 1;
}

bool CCndExtension::eva1(CRun* rhPtr, CObject* object) {
    if (object == nullptr) return eva2(rhPtr);
    auto* extension = dynamic_cast<CExtension*>(object);
    if (extension == nullptr) return false;
    extension->hoFlags |= CObject::HOF_TRUEEVENT;
    if (!extension->condition(extensionNumber(), this)) return false;
    // The object joins the selection after it has said yes; a refusal leaves the selection as it
    // was.
    rhPtr->rhEvtProg->evt_AddCurrentObject(object);
    return true;
}

namespace {

class AskExtension : public IEvaObject {
public:
    AskExtension(CCndExtension& cnd) : cnd_(cnd) {}
    bool evaObjectRoutine(CObject* object) override {
        auto* extension = dynamic_cast<CExtension*>(object);
        if (extension == nullptr) return false;
        // eva1 leaves the flag set, so it must be cleared here before the object is asked.
        extension->hoFlags &= ~CObject::HOF_TRUEEVENT;
        // Negation flips the answer: with the bit set, negaFALSE is true and a no keeps the
        // object. An object that is not an extension was dropped above either way.
        return extension->condition(cnd_.extensionNumber(), &cnd_) != cnd_.negaFALSE();
    }

private:
    CCndExtension& cnd_;
};

}  // namespace

bool CCndExtension::eva2(CRun* rhPtr) {
    AskExtension ask(*this);
    return evaObject(rhPtr, ask);
}

int32_t CCndExtension::getParamExpression(CRun* rh, int i) const {
    return extparams::expressionInt(rh, *this, i);
}
std::u16string CCndExtension::getParamExpString(CRun* rh, int i) const {
    return extparams::expressionString(rh, *this, i);
}
int32_t CCndExtension::getParamTime(CRun* rh, int i) const {
    return extparams::time(rh, *this, i);
}
int32_t CCndExtension::getParamAnimation(CRun* rh, int i) const {
    return extparams::animation(rh, *this, i);
}
int32_t CCndExtension::getParamNewDirection(CRun* rh, int i) const {
    return extparams::newDirection(rh, *this, i);
}
int32_t CCndExtension::getParamColour(CRun* rh, int i) const {
    return extparams::colour(rh, *this, i);
}
int CCndExtension::getParamShort(int i) const {
    return extparams::shortValue(*this, i);
}
int CCndExtension::getParamKey(int i) const {
    return extparams::key(*this, i);
}
PARAM_OBJECT* CCndExtension::getParamObject(int i) const {
    return dynamic_cast<PARAM_OBJECT*>(extparams::at(*this, i));
}

// Answers false when parameter i is not an expression, whatever the comparison.
bool CCndExtension::compareValues(CRun* rh, int i, CValue& value) const {
    auto* p = dynamic_cast<CParamExpression*>(extparams::at(*this, i));
    if (p == nullptr) return false;
    CValue other = rh->evaluator->get_EventExpressionAny(p);
    return CExpressionEvaluator::compareTo(value, other, p->comparaison);
}
