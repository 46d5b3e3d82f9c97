/*
 * Reads a counter's start value and bounds once all 14 bytes are known to fit.
 */
#include "OI/CDefCounter.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefCounter::load(CFile& file, size_t end) {
    records::need(file, end, 14, "counter value block");
    file.skipBytes(2);
    ctInit = file.readAInt();
    ctMini = file.readAInt();
    ctMaxi = file.readAInt();
}
