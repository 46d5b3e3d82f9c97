#include "Movements/CMoveDefList.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CMoveDefList::load(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 4, "movement block");
    const int32_t count = file.readAInt();
    records::checkCount(file, count, DIRECTORY_ENTRY, end, "movement");
    nMovements = count;
    moveList.clear();
    moveList.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        file.seek(start + 4 + DIRECTORY_ENTRY * static_cast<size_t>(i));
        file.skipBytes(8); // module name offset and identifier, for plug-in movements
        const uint32_t offset = file.readAUInt();
        const int32_t length = file.readAInt();
        const size_t record = start + offset;
        if (record > end) throw DataError("movement record outside its block", start);
        const size_t recordEnd = records::recordEnd(record, length, RECORD_HEAD, end, "movement record");
        file.seek(record);
        const int control = file.readAShort();
        const int type = file.readAShort();
        const int moveAtStart = file.readAByte();
        const int opt = file.readAByte();
        file.skipBytes(2);
        const int dirAtStart = file.readAInt();
        auto def = std::make_unique<CMoveDef>();
        def->setData(type, control, moveAtStart, dirAtStart, opt);
        def->load(file, recordEnd - file.getFilePointer());
        moveList.push_back(std::move(def));
    }
}
