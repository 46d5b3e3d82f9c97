/*
 * Takes a 10-byte record: two 32-bit numbers, then the 16-bit comparison code, in that order.
 */
#include "Params/PARAM_CMPTIME.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_CMPTIME::load(CFile& file, size_t end) {
    records::need(file, end, 10, "PARAM_CMPTIME");
    timer = file.readAInt();
    loops = file.readAInt();
    comparaison = file.readAShort();
}
