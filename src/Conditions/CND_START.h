// Start of the frame (OBJ_GAME condition -1): true in the first two game
// loops of the frame. The lines it begins run in the frame's first loop.
#pragma once

#include "Conditions/CCnd.h"

class CND_START : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
