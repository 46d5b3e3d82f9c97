// The wheel was turned up (OBJ_KEYBOARD condition -11). The event decides
// the direction; as a following condition it holds, whatever the
// direction, while a wheel event is handled and in the loop after it.
#pragma once

#include "Conditions/CCnd.h"

class CND_MOUSEWHEELUP : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
