/*
 * Evaluates a pan position and passes it, scaled, to the sound player.
 */
#include "Actions/ACT_SETSAMPLEMAINPAN.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

void ACT_SETSAMPLEMAINPAN::execute(CRun* rhPtr) {
    const int p = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 0));
    if (p < -100 || p > 100) return;
    // The range becomes -1.0 to 1.0, so 50 gives 0.5; an integer divisor would cut that to 0.
    if (CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get()) player->setMainPan(p / 100.0);
}

bool ACT_SETSAMPLEMAINPAN::specialise() {
    return paramvalue::expression(*this, 0) != nullptr;
}
