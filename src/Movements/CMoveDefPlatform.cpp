/*
 * Reads six 16-bit fields, 12 bytes in all, in the order they are stored; values are kept
 * unchecked.
 */
#include "Movements/CMoveDefPlatform.h"

#include "Services/CFile.h"

void CMoveDefPlatform::load(CFile& file, size_t /*length*/, records::ReadBudget& /*budget*/) {
    mpSpeed = file.readAShort();
    mpAcc = file.readAShort();
    mpDec = file.readAShort();
    mpJumpControl = file.readAShort();
    mpGravity = file.readAShort();
    mpJump = file.readAShort();
}
