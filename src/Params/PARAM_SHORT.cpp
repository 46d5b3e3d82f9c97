/*
 * Reads one unsigned 16-bit value, so 0xFFFF becomes 65535, not -1.
 */
#include "Params/PARAM_SHORT.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_SHORT::load(CFile& file, size_t end) {
    records::need(file, end, 2, "PARAM_SHORT");
    value = file.readAShort();
}
