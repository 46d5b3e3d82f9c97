// Shows each object (action 27 of any kind) and stops its blinking; an
// object without a sprite does not change.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTSHOW : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
