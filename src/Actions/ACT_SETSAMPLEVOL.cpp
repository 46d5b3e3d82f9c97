/*
 * Evaluates a volume and applies it through the sound player to one sound, named by its handle.
 */
#include "Actions/ACT_SETSAMPLEVOL.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/PARAM_SAMPLE.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

void ACT_SETSAMPLEVOL::execute(CRun* rhPtr) {
    const auto& sound = static_cast<const PARAM_SAMPLE&>(*evtParams[0]);
    const int v = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 1));
    if (v < 0 || v > 100) return;
    // Percent becomes a fraction, 75 giving 0.75.
    if (CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get()) player->setSampleVolume(sound.sndHandle, v / 100.0);
}

bool ACT_SETSAMPLEVOL::specialise() {
    // The && order matters: evtParams[0] may be read only once the list is known not to be empty.
    return !evtParams.empty() && dynamic_cast<PARAM_SAMPLE*>(evtParams[0].get()) != nullptr &&
           paramvalue::expression(*this, 1) != nullptr;
}
