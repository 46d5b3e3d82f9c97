/*
 * Reads the sound handle, then its flags, as unsigned 16-bit values from 4 bytes.
 */
#include "Params/PARAM_SAMPLE.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_SAMPLE::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_SAMPLE");
    sndHandle = file.readAShort();
    sndFlags = file.readAShort();
}
