/*
 * Skips the first 4 of 6 bytes and keeps the identifier; pointer is left for run time.
 */
#include "Params/PARAM_GROUPOINTER.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_GROUPOINTER::load(CFile& file, size_t end) {
    records::need(file, end, 6, "PARAM_GROUPOINTER");
    file.skipBytes(4);
    id = file.readAShort();
}
