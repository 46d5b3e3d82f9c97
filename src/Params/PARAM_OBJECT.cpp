#include "Params/PARAM_OBJECT.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_OBJECT::load(CFile& file, size_t end) {
    records::need(file, end, 6, "PARAM_OBJECT");
    oiList = file.readShort();
    oi = file.readShort();
    type = file.readShort();
}
