// Hides each object (action 26 of any kind) and stops its blinking; an
// object without a sprite does not change.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTHIDE : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
