/*
 * Combines a new tint colour with the transparency the application's effect already has, and keeps
 * the blend operation.
 */
#include "Actions/ACT_SETFRAMERGBCOEF.h"

#include <cstdint>

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"
#include "Services/CServices.h"
#include "Sprites/CRSpr.h"

void ACT_SETFRAMERGBCOEF::execute(CRun* rhPtr) {
    CRunApp& app = *rhPtr->rhApp;
    const int32_t c = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 0));
    const uint32_t old = static_cast<uint32_t>(app.effectParam);
    uint32_t alpha;
    // The old parameter has three readings: a tint carries its alpha in the top byte, -1 is
    // opaque, and otherwise b = 64 gives 127. Through the last formula -1 would come out as 1.
    if ((app.effect & CRSpr::BOP_RGBAFILTER) != 0)
        alpha = old >> 24;
    else if (app.effectParam == -1)
        alpha = 0xFF;
    else
        alpha = (255u - 2u * old) & 0xFF;
    const uint32_t colour = static_cast<uint32_t>(CServices::swapRGB(c & 0xFFFFFF)) & 0xFFFFFF;
    app.setEffect((app.effect & CRSpr::BOP_MASK) | CRSpr::BOP_RGBAFILTER,
                  static_cast<int32_t>((alpha << 24) | colour));
}

bool ACT_SETFRAMERGBCOEF::specialise() {
    return paramvalue::expression(*this, 0) != nullptr;
}
