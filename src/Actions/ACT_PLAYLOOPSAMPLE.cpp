/*
 * Evaluates a loop count and passes it with the sound's handle to the application's sound player.
 * specialise checks the parameters at load time, which execute relies on for its unchecked cast.
 */
#include "Actions/ACT_PLAYLOOPSAMPLE.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Expressions/CExpressionEvaluator.h"
#include "Params/PARAM_SAMPLE.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"

namespace {
constexpr int ENDLESS = 1000000;
} // namespace

void ACT_PLAYLOOPSAMPLE::execute(CRun* rhPtr) {
    const auto& sound = static_cast<const PARAM_SAMPLE&>(*evtParams[0]);
    int loops = rhPtr->evaluator->get_EventExpressionInt(paramvalue::expression(*this, 1));
    if (loops == 0) loops = ENDLESS;
    // Without a player nothing is heard, but the count has been evaluated by then.
    if (CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get())
        player->play(sound.sndHandle, loops, -1, (sound.sndFlags & PARAM_SAMPLE::PSOUNDFLAG_UNINTERRUPTABLE) != 0);
}

bool ACT_PLAYLOOPSAMPLE::specialise() {
    return !evtParams.empty() && dynamic_cast<PARAM_SAMPLE*>(evtParams[0].get()) != nullptr &&
           paramvalue::expression(*this, 1) != nullptr;
}
