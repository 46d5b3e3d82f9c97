// Selects the active objects in a zone (OBJ_CREATE condition -6): every
// active definition keeps selected only its live objects whose hot spot
// lies in the zone of parameter 0; true when any is kept.
#pragma once

#include "Conditions/CCnd.h"

class CND_CHOOSEALLINZONE_OLD : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
