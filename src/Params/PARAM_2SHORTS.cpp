/*
 * Asks records::need for 4 bytes before end, then reads two unsigned 16-bit values.
 */
#include "Params/PARAM_2SHORTS.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_2SHORTS::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_2SHORTS");
    value1 = file.readAShort();
    value2 = file.readAShort();
}
