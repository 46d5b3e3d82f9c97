/*
 * Reads a real constant from eight bytes at load time and writes it to the current result at each
 * evaluation.
 */
#include "Expressions/EXP_DOUBLE.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_DOUBLE::load(CFile& file, size_t end) {
    records::need(file, end, 8, "real constant");
    value = file.readADouble();
}

void EXP_DOUBLE::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceDouble(value);
}
