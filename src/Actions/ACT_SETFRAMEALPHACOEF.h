// Sets the transparency of the application's display effect (OBJ_GAME
// action 35): 0 opaque to 255 transparent, clamped, kept as the tint's
// alpha (255 - c). Switching the tint on keeps no colour: white.
#pragma once

#include "Actions/CAct.h"

class ACT_SETFRAMEALPHACOEF : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
