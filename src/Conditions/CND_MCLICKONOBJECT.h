// The user clicks on an object (OBJ_KEYBOARD condition -7): parameter 0 the
// click code (button, + 256 for a double click), parameter 1 the objects.
// Raised once for each object under the pointer, it selects that object;
// as a following condition it keeps those of its objects under the pointer
// in the loop of the click.
#pragma once

#include "Conditions/CCnd.h"

class CND_MCLICKONOBJECT : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
