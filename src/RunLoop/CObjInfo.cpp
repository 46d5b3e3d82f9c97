/*
 * Copies a definition's identity, effect and common-record fields into its run-time entry and
 * resets part of the event state.
 */
#include "RunLoop/CObjInfo.h"

#include "OI/COI.h"
#include "OI/CObjectCommon.h"

void CObjInfo::copyData(const COI& oi) {
    oilOi = oi.oiHandle;
    oilType = oi.oiType;
    oilOIFlags = oi.oiFlags;
    oilInkEffect = oi.oiInkEffect;
    oilEffectParam = oi.oiInkEffectParam;
    oilEventCount = 0;
    oilObject = -1;
    oilLimitFlags = OILIMITFLAGS_ALL;
    // An unnamed definition leaves oilName alone, which in a new entry means no value rather than
    // an empty string.
    if (!oi.oiName.empty()) oilName = oi.oiName;
    if (const auto* common = dynamic_cast<const CObjectCommon*>(oi.oiOC.get())) {
        oilOCFlags2 = common->ocFlags2;
        oilOEFlags = common->ocOEFlags;
        oilBackColor = common->ocBackColor;
        oilQualifiers = common->ocQualifiers;
    }
}
