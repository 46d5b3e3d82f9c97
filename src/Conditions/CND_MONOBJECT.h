// The pointer is over an object (OBJ_KEYBOARD condition -4): keeps selected
// the objects of parameter 0 under the pointer of the last loop; negated,
// true when none of them is under it, leaving the selection.
#pragma once

#include "Conditions/CCnd.h"

class CND_MONOBJECT : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
