/*
 * Copies one alterable string, chosen by the number stored in the token, into the current result.
 * The object is looked up through the event program at each evaluation, so the token keeps only
 * the number.
 */
#include "Expressions/EXP_EXTVARSTRING.h"

#include "Events/CEventProgram.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_EXTVARSTRING::loadMore(CFile& file, size_t end) {
    records::need(file, end, 2, "alterable string token");
    number = file.readAShort();
}

void EXP_EXTVARSTRING::evaluate(CRun* rhPtr) {
    // A run without an event program counts as having no object.
    CObject* object = rhPtr->rhEvtProg ? rhPtr->rhEvtProg->get_ExpressionObjects(oiList) : nullptr;
    // The ten strings exist; a number beyond them reads "".
    if (object == nullptr || !object->rov || number >= CRVal::STRINGS_NUMBEROF_ALTERABLE) {
        rhPtr->evaluator->getCurrentResult().forceString(u"");
        return;
    }
    rhPtr->evaluator->getCurrentResult().forceString(object->rov->getString(number));
}
