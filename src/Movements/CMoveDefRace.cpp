/*
 * Reads seven 16-bit fields, 14 bytes in all; the order of the reads is the record's layout, and
 * values are kept unchecked.
 */
#include "Movements/CMoveDefRace.h"

#include "Services/CFile.h"

void CMoveDefRace::load(CFile& file, size_t /*length*/, records::ReadBudget& /*budget*/) {
    mrSpeed = file.readAShort();
    mrAcc = file.readAShort();
    mrDec = file.readAShort();
    mrRot = file.readAShort();
    mrBounceMult = file.readAShort();
    mrAngles = file.readAShort();
    mrOkReverse = file.readAShort();
}
