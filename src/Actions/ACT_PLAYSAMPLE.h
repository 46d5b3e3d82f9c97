// Plays a sound once on a channel the player picks (OBJ_SPEAKER action 0),
// uninterruptible when its parameter asks.
#pragma once

#include "Actions/CAct.h"

class ACT_PLAYSAMPLE : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
