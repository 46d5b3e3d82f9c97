#include "Expressions/CExpOi.h"

#include "OI/COI.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CExpOi::load(CFile& file, size_t end) {
    const int kind = static_cast<int16_t>(code & 0xFFFF);
    if (kind < COI::OBJ_SPR && kind != COI::OBJ_PLAYER) return;
    records::need(file, end, 4, "object token");
    oi = file.readShort();
    oiList = file.readShort();
    loadMore(file, end);
}

void CExpOi::loadMore(CFile&, size_t) {}
