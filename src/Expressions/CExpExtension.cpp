#include "Expressions/CExpExtension.h"

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Expressions/IExtExpressions.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

int CExpExtension::extensionNumber() const {
    return codes::number(code) - codes::EVENTS_EXTBASE;
}

void CExpExtension::evaluate(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    auto* extension = dynamic_cast<IExtExpressions*>(object);
    if (extension == nullptr) {
        rhPtr->evaluator->getCurrentResult().forceInt(0);
        return;
    }
    std::unique_ptr<CValue> value = extension->expression(extensionNumber());
    // The slot is asked for after the call: the extension may have read
    // arguments, which moves the evaluator.
    if (value)
        rhPtr->evaluator->getCurrentResult().forceValue(*value);
    else
        rhPtr->evaluator->getCurrentResult().forceInt(0);
}
