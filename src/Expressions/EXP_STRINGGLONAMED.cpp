/*
 * Looks up a global string by the number loaded with the token and copies it into the current
 * result.
 */
#include "Expressions/EXP_STRINGGLONAMED.h"

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_STRINGGLONAMED::load(CFile& file, size_t end) {
    // Six bytes cover the four skipped and the two of the number.
    records::need(file, end, 6, "global string token");
    file.skipBytes(4);
    number = file.readAShort();
}

void EXP_STRINGGLONAMED::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceString(rhPtr->rhApp->getGlobalStringAt(number));
}
