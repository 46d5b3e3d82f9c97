/*
 * Reads a 32-bit constant from four bytes at load time and writes it to the current result as an
 * int.
 */
#include "Expressions/EXP_LONG.h"

#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void EXP_LONG::load(CFile& file, size_t end) {
    records::need(file, end, 4, "integer constant");
    value = file.readAInt();
}

void EXP_LONG::evaluate(CRun* rhPtr) {
    rhPtr->evaluator->getCurrentResult().forceInt(value);
}
