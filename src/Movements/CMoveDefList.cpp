/*
 * Turns a movement block into a list of definitions. The block starts with a count and a directory
 * of 16-byte entries, whose offsets, relative to the block's start, lead to the records and module
 * names. For each entry load() reads the common head, lets create() choose the class, and hands
 * that class a separate reader over the type data. One budget covers the whole block, since
 * records may overlap.
 */
#include "Movements/CMoveDefList.h"

#include <algorithm>
#include <span>

#include "Movements/CMoveDefExtension.h"
#include "Movements/MovementKinds.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/RecordBounds.h"

std::unique_ptr<CMoveDef> CMoveDefList::create(int type) {
    const MovementKind* kind = findMovementKind(type);
    return kind != nullptr && kind->makeDefinition != nullptr ? kind->makeDefinition() : nullptr;
}

void CMoveDefList::load(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, 4, "movement block");
    const int32_t count = file.readAInt();
    records::checkCount(file, count, DIRECTORY_ENTRY, end, "movement");
    records::ReadBudget budget(end - start, "movement block");
    nMovements = count;
    moveList.clear();
    moveList.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Reading a record moves the file pointer, so each directory entry is sought afresh.
        file.seek(start + 4 + DIRECTORY_ENTRY * static_cast<size_t>(i));
        const uint32_t nameOffset = file.readAUInt();
        const int32_t mvtID = file.readAInt();
        const uint32_t offset = file.readAUInt();
        const int32_t length = file.readAInt();
        // The first test keeps the unsigned subtraction from wrapping. In a block of 100 bytes,
        // offset 88 just leaves room for the 12-byte head.
        if (offset > end - start || end - start - offset < RECORD_HEAD)
            throw DataError("movement record outside its block", start);
        file.seek(start + offset);
        budget.spend(file, RECORD_HEAD);
        const int control = file.readAShort();
        int type = file.readAShort();
        const int moveAtStart = file.readAByte();
        const int opt = file.readAByte();
        file.skipBytes(2);
        const int dirAtStart = file.readAInt();
        std::unique_ptr<CMoveDef> def = create(type);
        if (!def) {
            // The stored type changes too, so that mvType agrees with the class actually built.
            type = CMoveDef::MVTYPE_STATIC;
            def = create(type);
        }
        def->setData(type, control, moveAtStart, dirAtStart, opt);
        // Only the plug-in type reads the record's length; the others read
        // at fixed offsets, so the type data is read in place up to the
        // block's end and the length is bounded by that room.
        const size_t room = end - file.getFilePointer();
        // Compared while signed, because a negative length cast to size_t would become huge. A
        // length of 22 gives 10 bytes, and 12 or less gives none.
        const size_t dataLength =
            length <= static_cast<int32_t>(RECORD_HEAD) ? 0 : std::min(static_cast<size_t>(length) - RECORD_HEAD, room);
        std::span<const uint8_t> bytes = file.readSpan(room);
        std::vector<uint8_t> padded;
        if (room < TYPE_DATA_PAD) {
            padded.assign(bytes.begin(), bytes.end());
            padded.resize(TYPE_DATA_PAD, 0);
            // The span now points into padded, which must therefore outlive the view and reader
            // below.
            bytes = padded;
        }
        ByteArray view{bytes};
        CFile data(&view);
        data.setUnicode(file.isUnicode());
        def->load(data, dataLength, budget);
        if (type == CMoveDef::MVTYPE_EXT) {
            if (nameOffset >= end - start) throw DataError("movement module name outside its block", start);
            file.seek(start + nameOffset);
            std::u16string name = records::readString(file, end);
            budget.spend(file, file.getFilePointer() - start - nameOffset);
            // Drops the last four characters, so "abcd.xyz" becomes "abcd"; a shorter name becomes
            // empty.
            name.resize(name.size() >= 4 ? name.size() - 4 : 0);
            static_cast<CMoveDefExtension&>(*def).setModuleName(name, mvtID);
        }
        moveList.push_back(std::move(def));
    }
}
