/*
 * Asks the application's sound player, if there is one, to stop one sound by its handle.
 */
#include "Actions/ACT_STOPSPESAMPLE.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Params/PARAM_SAMPLE.h"
#include "RunLoop/CRun.h"

void ACT_STOPSPESAMPLE::execute(CRun* rhPtr) {
    const auto& sound = static_cast<const PARAM_SAMPLE&>(*evtParams[0]);
    if (CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get()) player->stop(sound.sndHandle);
}

bool ACT_STOPSPESAMPLE::specialise() {
    // Checked at load time because execute casts this parameter without a test.
    return !evtParams.empty() && dynamic_cast<PARAM_SAMPLE*>(evtParams[0].get()) != nullptr;
}
