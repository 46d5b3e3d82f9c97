#include "Expressions/EXP_EXTGETMASS.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Movements/CMoveExtension.h"
#include "RunLoop/CRun.h"

void EXP_EXTGETMASS::evaluate(CRun* rhPtr) {
    double mass = 0;
    if (rhPtr->rh4PhysicsObject && rhPtr->rhEvtProg != nullptr) {
        CObject* object = rhPtr->rhEvtProg->get_ExpressionObjects(oiList);
        if (rhPtr->GetMBase(object) != nullptr) mass = CMoveExtension::of(object)->callMovement(NEXP_EXTGETMASS, 0);
    }
    rhPtr->evaluator->getCurrentResult().forceDouble(mass);
}
