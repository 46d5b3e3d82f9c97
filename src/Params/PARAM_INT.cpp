/*
 * Reads one 32-bit value and clears value2, which the record does not hold.
 */
#include "Params/PARAM_INT.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_INT::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_INT");
    value = file.readAInt();
    value2 = 0;
}
