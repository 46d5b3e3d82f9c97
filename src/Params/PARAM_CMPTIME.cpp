#include "Params/PARAM_CMPTIME.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_CMPTIME::load(CFile& file, size_t end) {
    records::need(file, end, 10, "PARAM_CMPTIME");
    timer = file.readAInt();
    loops = file.readAInt();
    comparaison = file.readAShort();
}
