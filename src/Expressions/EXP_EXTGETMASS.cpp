/*
 * Stores as a real what callPhysicsMovement answers for the object found through oiList. The
 * object is looked up only when a physics object and an event program exist.
 */
#include "Expressions/EXP_EXTGETMASS.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"

void EXP_EXTGETMASS::evaluate(CRun* rhPtr) {
    double mass = 0;
    if (rhPtr->rh4PhysicsObject && rhPtr->rhEvtProg != nullptr) {
        CObject* object = rhPtr->rhEvtProg->get_ExpressionObjects(oiList);
        mass = rhPtr->callPhysicsMovement(object, NEXP_EXTGETMASS);
    }
    rhPtr->evaluator->getCurrentResult().forceDouble(mass);
}
