/*
 * Reads the position block first, then two unsigned 16-bit fields from the 4 bytes behind it.
 */
#include "Params/PARAM_CREATE.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_CREATE::load(CFile& file, size_t end) {
    loadPosition(file, end);
    records::need(file, end, 4, "PARAM_CREATE");
    cdpHFII = file.readAShort();
    cdpOi = file.readAShort();
}
