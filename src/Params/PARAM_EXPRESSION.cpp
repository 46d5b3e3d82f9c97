#include "Params/PARAM_EXPRESSION.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_EXPRESSION::load(CFile& file, size_t end) {
    records::need(file, end, 2, "PARAM_EXPRESSION");
    comparaison = file.readAShort();
    loadExpression(file, end);
}
