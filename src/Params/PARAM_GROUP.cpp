/*
 * Reads the flags, then the identifier, as unsigned 16-bit values from 4 bytes.
 */
#include "Params/PARAM_GROUP.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_GROUP::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_GROUP");
    grpFlags = file.readAShort();
    grpId = file.readAShort();
}
