/*
 * Loads a score display from its counter definition and takes its starting value from the
 * application's score table, leaving the drawing to the inherited display code.
 */
#include "Objects/CScore.h"

#include "Application/CRunApp.h"
#include "OI/CDefCounters.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"

void CScore::init(CObjectCommon* /*common*/, CCreateObjectInfo* /*cob*/) {
    rsFont = -1;
    const CDefCounters* d = def();
    if (d == nullptr) {
        // Without a display block: a box of 1 x 1 that draws nothing.
        hoImgWidth = hoImgHeight = rsBoxCx = rsBoxCy = 1;
        return;
    }
    rsBoxCx = hoImgWidth = d->odCx;
    rsBoxCy = hoImgHeight = d->odCy;
    type = d->odDisplayType;
    rsColor1 = d->ocColor1;
    rsPlayer = d->odPlayer;
    const auto* scores = hoAdRunHeader->rhApp->getScores();
    // Players count from 1, so player 1 reads entry 0. A missing table or a player outside 1 to
    // MAX_PLAYER starts the value at 0.
    rsValue.forceInt(scores != nullptr && rsPlayer >= 1 && rsPlayer <= CRunApp::MAX_PLAYER
                         ? (*scores)[static_cast<size_t>(rsPlayer - 1)]
                         : 0);
    displayFlags = d->odDisplayFlags;
    bCounterChanged = true;
    prepareLists(type == CDefCounters::CTA_DIGITS ? 32 : 1);
}
