/*
 * Reads one path step from the file, replacing the earlier field values.
 */
#include "Movements/CPathStep.h"

#include "Services/RecordBounds.h"
#include "Services/CFile.h"

void CPathStep::load(CFile& file, size_t end) {
    // Covers the fixed fields, two bytes and six 16-bit values; the name after them is bounded by
    // end.
    records::need(file, end, 14, "path step");
    mdSpeed = file.readAByte();
    mdDir = file.readAByte();
    mdDx = file.readShort();
    mdDy = file.readShort();
    mdCosinus = file.readShort();
    mdSinus = file.readShort();
    mdLength = file.readAShort();
    mdPause = file.readAShort();
    std::u16string name = records::readString(file, end);
    if (name.empty())
        mdName.reset();
    else
        mdName = std::move(name);
}
