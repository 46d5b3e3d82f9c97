/*
 * Reads the milliseconds, then loops, as two 32-bit numbers from 8 bytes.
 */
#include "Params/PARAM_TIME.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_TIME::load(CFile& file, size_t end) {
    records::need(file, end, 8, "PARAM_TIME");
    timer = file.readAInt();
    loops = file.readAInt();
}
