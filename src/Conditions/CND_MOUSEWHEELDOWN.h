// The wheel was turned down (OBJ_KEYBOARD condition -12); as
// CND_MOUSEWHEELUP.
#pragma once

#include "Conditions/CCnd.h"

class CND_MOUSEWHEELDOWN : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
