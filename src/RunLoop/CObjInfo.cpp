#include "RunLoop/CObjInfo.h"

#include "OI/COI.h"

void CObjInfo::copyData(const COI& oi) {
    oilOi = oi.oiHandle;
    oilType = oi.oiType;
    oilOIFlags = oi.oiFlags;
    oilInkEffect = oi.oiInkEffect;
    oilEffectParam = oi.oiInkEffectParam;
    oilEventCount = 0;
    oilObject = -1;
    oilLimitFlags = OILIMITFLAGS_ALL;
    if (!oi.oiName.empty()) oilName = oi.oiName;
}
