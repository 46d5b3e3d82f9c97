/*
 * Asks the application's sound player whether a sound plays, and answers through the negation
 * helpers.
 */
#include "Conditions/CND_NOSAMPLAYING.h"

#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "RunLoop/CRun.h"

bool CND_NOSAMPLAYING::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_NOSAMPLAYING::eva2(CRun* rhPtr) {
    const CSoundPlayer* player = rhPtr->rhApp->soundPlayer.get();
    // Having no player counts as silence.
    if (player == nullptr || !player->isSoundPlaying()) return negaTRUE();
    return negaFALSE();
}
