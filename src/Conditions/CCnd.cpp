#include "Conditions/CCnd.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

std::unique_ptr<CCnd> CCnd::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 2, "condition size");
    const size_t recordEnd = records::recordEnd(start, file.readAShort(), HEAD_SIZE, end, "condition");
    auto cnd = std::make_unique<CCnd>();
    cnd->evtCode = file.readAInt();
    cnd->loadHeader(file);
    cnd->evtIdentifier = file.readAShort();
    cnd->loadParams(file, recordEnd);
    file.seek(recordEnd);
    return cnd;
}
