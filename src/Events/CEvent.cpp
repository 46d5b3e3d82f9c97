/*
 * Reads what condition and action records share; loadHeader must run before loadParams, which
 * takes its number of records from evtNParams.
 */
#include "Events/CEvent.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {
constexpr size_t PARAM_MIN_SIZE = 4;
}

void CEvent::loadHeader(CFile& file) {
    evtOi = file.readShort();
    evtOiList = file.readShort();
    evtFlags = file.readAByte();
    evtFlags2 = file.readAByte();
    evtNParams = file.readAByte();
    evtDefType = file.readAByte();
}

void CEvent::loadParams(CFile& file, size_t end) {
    // At 4 bytes each, 10 parameters need at least 40 bytes before end.
    records::checkCount(file, evtNParams, PARAM_MIN_SIZE, end, "parameter");
    evtParams.clear();
    evtParams.reserve(evtNParams);
    for (int i = 0; i < evtNParams; ++i)
        evtParams.push_back(CParam::create(file, end));
}
