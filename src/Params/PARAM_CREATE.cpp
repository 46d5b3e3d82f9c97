#include "Params/PARAM_CREATE.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_CREATE::load(CFile& file, size_t end) {
    loadPosition(file, end);
    records::need(file, end, 4, "PARAM_CREATE");
    cdpHFII = file.readAShort();
    cdpOi = file.readAShort();
}
