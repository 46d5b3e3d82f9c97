/*
 * Passes one sound to the application's sound player, if there is one.
 */
#include "Actions/ACT_PLAYSAMPLE.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Params/PARAM_SAMPLE.h"
#include "RunLoop/CRun.h"

void ACT_PLAYSAMPLE::execute(CRun* rhPtr) {
    const auto& sound = static_cast<const PARAM_SAMPLE&>(*evtParams[0]);
    if (CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get())
        player->play(sound.sndHandle, 1, -1, (sound.sndFlags & PARAM_SAMPLE::PSOUNDFLAG_UNINTERRUPTABLE) != 0);
}

bool ACT_PLAYSAMPLE::specialise() {
    // A false answer makes CAct::create drop the action, so execute can cast without a test.
    return !evtParams.empty() && dynamic_cast<PARAM_SAMPLE*>(evtParams[0].get()) != nullptr;
}
