// Sets the tint colour of the application's display effect (OBJ_GAME
// action 36) from an event colour 0x00BBGGRR. Switching the tint on turns a
// blend coefficient b into the alpha 255 - 2b.
#pragma once

#include "Actions/CAct.h"

class ACT_SETFRAMERGBCOEF : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
