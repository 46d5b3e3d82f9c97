/*
 * Builds an event line from its record: the size, the fixed head, then conditions and actions in
 * one list. The size gives lineEnd, which bounds the reading of each condition and action.
 */
#include "Events/CEventGroup.h"

#include "Actions/CAct.h"
#include "Conditions/CCnd.h"
#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/RecordBounds.h"

std::unique_ptr<CEventGroup> CEventGroup::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 2, "event line size");
    // The size is stored negated.
    const int64_t size = -static_cast<int64_t>(file.readShort());
    // The start is taken before the size field, so the size counts its own 2 bytes: -48 stored at
    // position 100 ends the record at 148.
    const size_t lineEnd = records::recordEnd(start, size, HEAD_SIZE, end, "event line");

    auto line = std::make_unique<CEventGroup>();
    line->evgNCond = file.readAByte();
    line->evgNAct = file.readAByte();
    line->evgFlags = file.readAShort();
    file.skipBytes(2);
    line->evgInhibit = file.readAInt();
    line->evgInhibitCpt = file.readAInt();

    const uint64_t needed = static_cast<uint64_t>(line->evgNCond) * CCnd::HEAD_SIZE +
                            static_cast<uint64_t>(line->evgNAct) * CAct::HEAD_SIZE;
    // Checked before the list is reserved, so the counts cannot ask for more entries than the
    // record has room for.
    if (needed > lineEnd - file.getFilePointer())
        throw DataError("event line holds fewer bytes than its " + std::to_string(line->evgNCond) +
                            " conditions and " + std::to_string(line->evgNAct) + " actions need",
                        start);

    line->evgEvents.reserve(line->evgNCond + line->evgNAct);
    for (int i = 0; i < line->evgNCond; ++i)
        line->evgEvents.push_back(CCnd::create(file, lineEnd));
    for (int i = 0; i < line->evgNAct; ++i)
        line->evgEvents.push_back(CAct::create(file, lineEnd));
    // Passes over bytes the entries left unread, so the next line starts in the right place.
    file.seek(lineEnd);
    return line;
}
