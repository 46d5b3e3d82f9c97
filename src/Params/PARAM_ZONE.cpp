/*
 * Reads the corners as signed 16-bit values, so a zone may start left of or above zero.
 */
#include "Params/PARAM_ZONE.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_ZONE::load(CFile& file, size_t end) {
    records::need(file, end, 8, "PARAM_ZONE");
    x1 = file.readShort();
    y1 = file.readShort();
    x2 = file.readShort();
    y2 = file.readShort();
}
