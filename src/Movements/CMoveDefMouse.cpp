/*
 * Reads five 16-bit fields in stored order: the four box edges, then the flags.
 */
#include "Movements/CMoveDefMouse.h"

#include "Services/CFile.h"

void CMoveDefMouse::load(CFile& file, size_t /*length*/, records::ReadBudget& /*budget*/) {
    mmDx = file.readShort();
    mmFx = file.readShort();
    mmDy = file.readShort();
    mmFy = file.readShort();
    mmFlags = file.readAShort();
}
