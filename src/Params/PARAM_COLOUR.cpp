/*
 * Reads one 4-byte colour through readAColor after the bounds check.
 */
#include "Params/PARAM_COLOUR.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_COLOUR::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_COLOUR");
    color = file.readAColor();
}
