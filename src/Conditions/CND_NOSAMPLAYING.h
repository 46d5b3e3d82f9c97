// No sound is playing (OBJ_SPEAKER condition -3), as the sound player
// reports it; negated, a sound is playing.
#pragma once

#include "Conditions/CCnd.h"

class CND_NOSAMPLAYING : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
