/*
 * Takes the kind from code, which must be set before load; tokens of kinds without a reference
 * keep oi and oiList at -1.
 */
#include "Expressions/CExpOi.h"

#include "Events/EventCodes.h"
#include "OI/COI.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CExpOi::load(CFile& file, size_t end) {
    const int kind = codes::kind(code);
    if (kind < COI::OBJ_SPR && kind != COI::OBJ_PLAYER) return;
    records::need(file, end, 4, "object token");
    oi = file.readShort();
    oiList = file.readShort();
    loadMore(file, end);
}

void CExpOi::loadMore(CFile&, size_t) {}
