/*
 * Derives an int coefficient from the application's effect and effectParam.
 */
#include "Expressions/EXP_FRAMEALPHACOEF.h"

#include "Application/CRunApp.h"
#include "Expressions/CExpressionEvaluator.h"
#include "RunLoop/CRun.h"
#include "Sprites/CRSpr.h"

namespace {
constexpr int BOP_EFFECTEX = 13;
}

void EXP_FRAMEALPHACOEF::evaluate(CRun* rhPtr) {
    const CRunApp& app = *rhPtr->rhApp;
    int alpha;
    // With either effect the top byte is inverted: 0x40 gives 255 - 64 = 191. Otherwise
    // effectParam is doubled, so 64 gives 128.
    if ((app.effect & CRSpr::BOP_MASK) == BOP_EFFECTEX || (app.effect & CRSpr::BOP_RGBAFILTER) != 0)
        alpha = 255 - ((app.effectParam >> 24) & 255);
    else
        alpha = app.effectParam == -1 ? 0 : static_cast<int>(static_cast<uint32_t>(app.effectParam) * 2u);
    rhPtr->evaluator->getCurrentResult().forceInt(alpha);
}
