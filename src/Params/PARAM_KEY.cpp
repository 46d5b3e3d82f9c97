/*
 * Reads a 16-bit key code and keeps what CKeyConvert::getHostKey makes of it.
 */
#include "Params/PARAM_KEY.h"

#include "Application/CKeyConvert.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_KEY::load(CFile& file, size_t end) {
    records::need(file, end, 2, "PARAM_KEY");
    key = CKeyConvert::getHostKey(file.readAShort());
}
