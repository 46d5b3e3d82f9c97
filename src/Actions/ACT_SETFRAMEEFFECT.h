// Sets the blend operation of the application's display effect by name
// (OBJ_GAME action 32): "Add", "Invert", "Sub", "Mono", "Blend", "XOR",
// "OR" or "AND", compared with case; any other text is the plain copy. The
// tint and its parameter stay.
#pragma once

#include "Actions/CAct.h"

class ACT_SETFRAMEEFFECT : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
