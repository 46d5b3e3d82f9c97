#include "Actions/CAct.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

std::unique_ptr<CAct> CAct::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 2, "action size");
    const size_t recordEnd = records::recordEnd(start, file.readAShort(), HEAD_SIZE, end, "action");
    auto act = std::make_unique<CAct>();
    act->evtCode = file.readAInt();
    act->loadHeader(file);
    act->loadParams(file, recordEnd);
    file.seek(recordEnd);
    return act;
}
