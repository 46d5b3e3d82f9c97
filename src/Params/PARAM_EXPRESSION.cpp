/*
 * Reads the 2-byte comparison code, then leaves the rest up to end to loadExpression.
 */
#include "Params/PARAM_EXPRESSION.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_EXPRESSION::load(CFile& file, size_t end) {
    records::need(file, end, 2, "PARAM_EXPRESSION");
    comparaison = file.readAShort();
    loadExpression(file, end);
}
