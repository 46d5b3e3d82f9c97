// Run once (OBJ_SYSTEM condition -6): true the first time its line reaches
// it in a frame, through the line's EVGFLAGS_ONCE, which every frame start
// clears.
#pragma once

#include "Conditions/CCnd.h"

class CND_ONCE : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
