/*
 * Reads three signed 16-bit fields, so a qualifier with bit 15 set comes out negative.
 */
#include "Params/PARAM_OBJECT.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_OBJECT::load(CFile& file, size_t end) {
    records::need(file, end, 6, "PARAM_OBJECT");
    oiList = file.readShort();
    oi = file.readShort();
    type = file.readShort();
}
