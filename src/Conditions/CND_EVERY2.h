// Every N milliseconds (OBJ_TIMER condition -8). Parameter 1, a 32-bit
// parameter that every frame start sets to 0, keeps the countdown; it moves
// only when the condition is evaluated, by the length of the last loop.
#pragma once

#include "Conditions/CCnd.h"

class CND_EVERY2 : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
    bool specialise() override;
};
