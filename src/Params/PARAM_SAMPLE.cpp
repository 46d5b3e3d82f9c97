#include "Params/PARAM_SAMPLE.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_SAMPLE::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_SAMPLE");
    sndHandle = file.readAShort();
    sndFlags = file.readAShort();
}
