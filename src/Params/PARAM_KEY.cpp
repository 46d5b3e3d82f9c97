#include "Params/PARAM_KEY.h"

#include "Application/CKeyConvert.h"
#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_KEY::load(CFile& file, size_t end) {
    records::need(file, end, 2, "PARAM_KEY");
    key = CKeyConvert::getHostKey(file.readAShort());
}
