/*
 * Reads four 16-bit fields and then the 32-bit direction mask, 12 bytes in stored order.
 */
#include "Movements/CMoveDefGeneric.h"

#include "Services/CFile.h"

void CMoveDefGeneric::load(CFile& file, size_t /*length*/, records::ReadBudget& /*budget*/) {
    mgSpeed = file.readAShort();
    mgAcc = file.readAShort();
    mgDec = file.readAShort();
    mgBounceMult = file.readAShort();
    mgDir = file.readAInt();
}
