/*
 * Reads the position block, then 10 bytes: two signed 16-bit fields, 4 skipped bytes and the
 * unsigned speed.
 */
#include "Params/PARAM_SHOOT.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_SHOOT::load(CFile& file, size_t end) {
    loadPosition(file, end);
    records::need(file, end, 10, "PARAM_SHOOT");
    // Signed here, unlike the create parameter.
    cdpHFII = file.readShort();
    cdpOi = file.readShort();
    file.skipBytes(4);
    shtSpeed = file.readAShort();
}
