#include "Expressions/EXP_VARGLONAMED.h"

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_VARGLONAMED::load(CFile& file, size_t end) {
    records::need(file, end, 6, "global value token");
    file.skipBytes(4);
    number = file.readAShort();
}

void EXP_VARGLONAMED::evaluate(CRun* rhPtr) {
    // A number beyond the global values reads the shared scratch value.
    rhPtr->evaluator->getCurrentResult().forceValue(rhPtr->rhApp->getGlobalValueAt(number));
}
