/*
 * Rebuilds the application's effect with a new tint alpha, keeping the blend operation and an
 * existing tint colour.
 */
#include "Actions/ACT_SETFRAMEALPHACOEF.h"

#include <cstdint>

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"

void ACT_SETFRAMEALPHACOEF::execute(CRun* rhPtr) {
    CRunApp& app = *rhPtr->rhApp;
    const int32_t c = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 0));
    // Worked in 64 bits, since 255 minus a large negative int would overflow 32.
    const int64_t inverse = 255 - int64_t{c};
    const int32_t a = inverse < 0 ? 0 : inverse > 255 ? 255 : static_cast<int32_t>(inverse);
    const bool tinted = (app.effect & CRSpr::BOP_RGBAFILTER) != 0;
    const uint32_t colour = tinted ? static_cast<uint32_t>(app.effectParam) & 0xFFFFFF : 0xFFFFFF;
    // With c = 55 and no earlier tint, the parameter becomes 0xC8FFFFFF.
    app.setEffect((app.effect & CRSpr::BOP_MASK) | CRSpr::BOP_RGBAFILTER,
                  static_cast<int32_t>((static_cast<uint32_t>(a) << 24) | colour));
}

bool ACT_SETFRAMEALPHACOEF::specialise() {
    return paramvalue::expression(*this, 0) != nullptr;
}
