// Moves each object to a position (action 1 of any kind), and turns it
// when the position carries a direction. A position relative to an object
// that has none to serve changes nothing.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTSETPOS : public CAct {
public:
    void execute(CRun* rhPtr) override;
    bool specialise() override;
};
