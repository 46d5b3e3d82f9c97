#include "OI/COI.h"

#include "Services/CFile.h"

void COI::loadHeader(CFile& file) {
    oiHandle = file.readAShort();
    oiType = file.readAShort();
    oiFlags = file.readAShort();
    file.skipBytes(2);
    oiInkEffect = file.readAInt();
    oiInkEffectParam = file.readAInt();
}
