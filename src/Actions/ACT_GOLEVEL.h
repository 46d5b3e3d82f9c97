// Asks the frame runner to go to a frame (OBJ_GAME action 2), by a frame
// handle (a 16-bit parameter of code 26) or by an int expression counting
// frames from 1. The frame ends after the game loop in progress; a later
// request in the same loop replaces this one.
#pragma once

#include "Actions/CAct.h"

class ACT_GOLEVEL : public CAct {
public:
    static constexpr int PARAM_FRAME = 26;
    static constexpr int MAX_FRAMES = 4096;

    void execute(CRun* rhPtr) override;
};
